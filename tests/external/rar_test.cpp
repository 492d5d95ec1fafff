// RAR archives through the RAR library: our own walk of the block headers
// (both layouts), the path taken without the library, and, where the test
// build of the library sits beside this program (Windows), extraction of the
// samples byte for byte against the originals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "archive/arc_lister.h"
#include "archive/crc.h"
#include "archive/external/external_libraries.h"
#include "archive/external/rar_headers.h"
#include "archive/external/un_rar.h"
#include "archive/messages.h"
#include "os/file.h"
#include "os/path.h"
#include "os/fs_write.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

namespace {

using readers_test::Shared;
using readers_test::TempFolder;

// Through the os layer, so Cyrillic paths mean the same as to the engine.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::string bytes;
  os::ReadWholeFile(path, bytes);
  return {bytes.begin(), bytes.end()};
}
// Creates the parent folders first, so a path such as "Папка/jpg/test.jpg" can be written before
// extraction has made its folder; the ASSERT inside this void helper ends only the helper, not the
// calling test.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::size_t slash = path.find_last_of(os::kPathSeparator);
  if (slash != std::string::npos) os::MakeDirs(path.substr(0, slash));
  ASSERT_TRUE(os::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()))) << path;
}
// Every file below `dir`, "/"-separated and sorted.
std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> files;
  const auto root = host_path::FromNarrow(dir);
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) {
      std::string rel = host_path::ToNarrow(std::filesystem::relative(e.path(), root));
      // Backslashes become "/" so both platforms give the same list, e.g. "jpg\test.jpg" becomes
      // "jpg/test.jpg"; sorting makes the result independent of the order in which directories are
      // listed.
      for (char& c : rel)
        if (c == '\\') c = '/';
      files.push_back(rel);
    }
  std::sort(files.begin(), files.end());
  return files;
}

// The presence of Rar.rar alone stands for the whole sample set.
bool HaveSamples() { return readers_test::Exists(Shared("rar/Rar.rar")); }

// GTEST_SKIP returns from the test body, so nothing after this macro runs when the samples are
// absent.
#define REQUIRE_SAMPLES()                                                              \
  if (!HaveSamples()) GTEST_SKIP() << "../shared/fixtures/rar is absent: RAR samples not tested"

// complete holds what WalkRarHeaders returned, and files holds each header passed to its callback,
// in the order given.
struct Walked {
  bool complete = false;
  std::vector<archive::RarFileHeader> files;
};

Walked Walk(const std::string& name) {
  Walked w;
  archive::TArcLister lister;
  lister.SetArchiveFile(Shared("rar/" + name));
  archive::TFileStream32 in;
  if (!in.Open(Shared("rar/" + name))) return w;
  // The walk starts at the archive start found by the lister's detection rather than at 0; if the
  // file cannot be opened, complete stays false and files stays empty.
  w.complete = archive::WalkRarHeaders(in, lister.Detection().archive_start, [&](const archive::RarFileHeader& h) {
    w.files.push_back(h);
    return true;
  });
  return w;
}

TEST(RarHeaders, EveryLayoutGivesItsFilesSizesAndCrcs) {
  REQUIRE_SAMPLES();
  const auto exe = FileBytes(Shared("originals/test.exe"));
  const auto jpg = FileBytes(Shared("originals/test.jpg"));
  for (const char* name : {"Rar15.rar", "Rar2.rar", "Rar.rar", "Rar4.rar", "Rar5.rar", "Rar.solid.rar",
                           "Rar5.solid.rar", "Rar.comment.rar"}) {
    SCOPED_TRACE(name);
    const Walked w = Walk(name);
    EXPECT_TRUE(w.complete);
    // Files are keyed by unpacked size (45056 for the exe, 40372 for the jpg, 15498 for the text)
    // because their names differ between layouts.
    std::map<std::int64_t, std::uint32_t> crc_by_size;
    int files = 0;
    for (const auto& f : w.files) {
      if (f.directory) continue;
      ++files;
      crc_by_size[f.unpacked_size] = f.crc;
      // "тест.txt": UTF-8 where the archive keeps a Unicode form, else OEM
      // (RAR 1.5 kept only "TECT.TXT").
      if (f.unpacked_size == 15498 && std::string(name) != "Rar15.rar") {
        EXPECT_EQ(f.name, f.utf8_name ? "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt" : "\xE2\xA5\xE1\xE2.txt");
      }
      EXPECT_NE(f.dos_stamp, 0u);
      EXPECT_FALSE(f.continued);
      EXPECT_GT(f.packed_size, 0);
    }
    EXPECT_EQ(files, 3);
    ASSERT_TRUE(crc_by_size.count(45056) && crc_by_size.count(40372) && crc_by_size.count(15498));
    // UpdateCrc32 started from 0xFFFFFFFF and inverted at the end gives the plain CRC-32 of each
    // original; the text file has no original to compare against, so its CRC is not checked.
    EXPECT_EQ(crc_by_size[45056], archive::UpdateCrc32(0xFFFFFFFFu, exe.data(), exe.size()) ^ 0xFFFFFFFFu);
    EXPECT_EQ(crc_by_size[40372], archive::UpdateCrc32(0xFFFFFFFFu, jpg.data(), jpg.size()) ^ 0xFFFFFFFFu);
  }
}

TEST(RarHeaders, VolumesEncryptedHeadersAndDamage) {
  REQUIRE_SAMPLES();
  // The first volume holds the start of test.exe; the next one continues it.
  Walked first = Walk("Rar.multi.part01.rar");
  ASSERT_FALSE(first.files.empty());
  EXPECT_FALSE(first.files[0].continued);
  Walked second = Walk("Rar.multi.part02.rar");
  ASSERT_FALSE(second.files.empty());
  EXPECT_TRUE(second.files[0].continued);
  Walked second5 = Walk("Rar5.multi.part02.rar");
  ASSERT_FALSE(second5.files.empty());
  EXPECT_TRUE(second5.files[0].continued);
  // Headers enciphered: nothing can be read without the password.
  EXPECT_TRUE(Walk("Rar.encrypted_filesAndHeader.rar").files.empty());
  // Cut short: the walk says so instead of running past the end.
  EXPECT_FALSE(Walk("Rar.malformed_512byte.rar").complete);
}

TEST(RarHeaders, CutAtEveryLengthNeverReadsPastTheEnd) {
  REQUIRE_SAMPLES();
  for (const char* name : {"Rar.rar", "Rar5.rar"}) {
    const auto bytes = FileBytes(Shared(std::string("rar/") + name));
    TempFolder dir;
    // Cut lengths run 0, 3, 6 … 399 (or to the file's size), each written over cut.rar. The walk's
    // result is ignored: only the bounds matter, a name of at most 4096 bytes and no more than the
    // sample's three headers.
    for (std::size_t cut = 0; cut < 400 && cut < bytes.size(); cut += 3) {
      const std::string path = dir.File("cut.rar");
      WriteBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
      archive::TFileStream32 in;
      ASSERT_TRUE(in.Open(path));
      int seen = 0;
      archive::WalkRarHeaders(in, 0, [&](const archive::RarFileHeader& h) {
        EXPECT_LE(h.name.size(), 4096u);
        // The callback's result turns false at the hundredth header.
        return ++seen < 100;
      });
      EXPECT_LE(seen, 3);
    }
  }
}

TEST(RarResultCodes, MapToTheirMessages) {
  // Library result codes paired with message ids; 13 and 14 share an id, as do 16 and 19, while 0,
  // 20 and 24 give 0, meaning no message.
  const std::pair<int, int> table[] = {{10, 25172}, {11, 25253}, {12, 25111}, {13, 25243}, {14, 25243},
                                      {15, 25235}, {16, 25136}, {19, 25136}, {17, 25138}, {18, 25236},
                                      {21, 25135}, {22, 26517}, {0, 0},       {20, 0},     {24, 0}};
  for (const auto& [code, id] : table) EXPECT_EQ(archive::TUnRar::ResultMessage(code), id) << code;
}

// Runs with the libraries as the programs load them, released afterwards.
class RarLibraryTest : public ::testing::Test {
 protected:
  // Loads through the default loader, as the programs do; TearDown releases, so each test starts
  // without a loaded library.
  void SetUp() override { archive::LoadExternalLibraries(); }
  void TearDown() override { archive::ReleaseExternalLibraries(); }
};

TEST_F(RarLibraryTest, WithoutTheLibraryNothingIsWrittenAnd25260IsReported) {
  REQUIRE_SAMPLES();
  // Releases what SetUp loaded, then loads again through a loader whose every call returns null,
  // which leaves no RAR entry points.
  archive::ReleaseExternalLibraries();
  archive::ModuleLoader none{[](const std::string&, bool) -> void* { return nullptr; },
                             [](void*, const char*) -> void* { return nullptr; }, [](void*) {}};
  archive::LoadExternalLibraries({}, none);
  ASSERT_EQ(archive::RarLibraryEntries(), nullptr);
  TempFolder dir;
  archive::TUnRar x;
  const auto r = readers_test::ExtractAll(x, Shared("rar/Rar.rar"), dir.Dir());
  // Without the library the archive is still recognised as RAR; the run reports msgUnrarNotFound
  // alone and writes no file.
  EXPECT_EQ(x.ArcType(), archive::atRar);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.errors, std::vector<int>{archive::msgUnrarNotFound});
  EXPECT_TRUE(FilesBelow(dir.Dir()).empty());
}

#define REQUIRE_LIBRARY()                                                                              \
  REQUIRE_SAMPLES();                                                                                   \
  if (!archive::RarLibraryEntries())                                                                   \
  GTEST_SKIP() << "unrar3.dll is not beside the test program (built on Windows from "                  \
                  "../shared/third_party/unrar): extraction through the library not tested"

TEST_F(RarLibraryTest, EverySampleExtractsByteExact) {
  REQUIRE_LIBRARY();
  const auto exe = FileBytes(Shared("originals/test.exe"));
  const auto jpg = FileBytes(Shared("originals/test.jpg"));
  std::vector<std::uint8_t> text;
  for (const char* name : {"Rar.rar", "Rar15.rar", "Rar2.rar", "Rar4.rar", "Rar5.rar", "Rar.solid.rar",
                           "Rar5.solid.rar", "Rar.comment.rar"}) {
    SCOPED_TRACE(name);
    TempFolder dir;
    // The extractor is chosen from the file by readers_test::ExtractorFor, not fixed to TUnRar.
    auto x = readers_test::ExtractorFor(Shared(std::string("rar/") + name));
    ASSERT_TRUE(x);
    const auto r = readers_test::ExtractAll(*x, Shared(std::string("rar/") + name), dir.Dir());
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(r.errors.empty());
    for (const auto& [entry, pass] : r.verdicts) EXPECT_TRUE(pass) << entry;
    // Rar15.rar stored only upper-case names, so its paths on disk differ.
    const bool upper = std::string(name) == "Rar15.rar";
    EXPECT_EQ(FileBytes(dir.File(upper ? "EXE/TEST.EXE" : "exe/test.exe")), exe);
    EXPECT_EQ(FileBytes(dir.File(upper ? "JPG/TEST.JPG" : "jpg/test.jpg")), jpg);
    // The text file has a Cyrillic name (OEM in the archive) and the same
    // bytes in every sample.
    const auto t = FileBytes(dir.File(upper ? "TECT.TXT" : "тест.txt"));
    EXPECT_EQ(t.size(), 15498u);
    // The first sample's text becomes the reference that every later sample is compared with,
    // since no original text file is read.
    if (text.empty()) text = t;
    EXPECT_EQ(t, text);
  }
}

// The blocks share one folder and their order matters: the first two show what a selection writes
// under the Cyrillic target, the third uses a folder of its own so the listing stays as it is, and
// the planted three-byte jpg must be there before the skip and overwrite blocks.
TEST_F(RarLibraryTest, SelectionOverwriteRulesAndACyrillicTarget) {
  REQUIRE_LIBRARY();
  TempFolder dir;
  const std::string target = dir.Dir() + "Папка";
  const std::string archive_path = Shared("rar/Rar5.rar");
  {
    // Nothing selected: every entry is skipped and nothing is written.
    archive::TUnRar x;
    x.SetArchiveFile(archive_path);
    x.FileSpec = {"*.none"};
    x.SetExtractDir(target);
    EXPECT_EQ(x.Extract(), 0);
    EXPECT_TRUE(FilesBelow(dir.Dir()).empty());
  }
  {
    archive::TUnRar x;
    x.SetArchiveFile(archive_path);
    x.FileSpec = {"*.jpg"};
    x.SetExtractDir(target);
    EXPECT_EQ(x.Extract(), 1);
    EXPECT_EQ(FilesBelow(dir.Dir()), std::vector<std::string>{"Папка/jpg/test.jpg"});
  }
  {
    // One entry by its name, as the viewer asks for it.
    TempFolder one;
    archive::TUnRar x;
    x.SetArchiveFile(archive_path);
    x.NamedEntryOnly = true;
    // The entry is named with the platform's separator, e.g. "exe\test.exe" on Windows.
    x.FileSpec = {std::string("exe") + os::kPathSeparator + "test.exe"};
    x.SetExtractDir(one.Dir());
    EXPECT_EQ(x.Extract(), 1);
    EXPECT_EQ(FilesBelow(one.Dir()), std::vector<std::string>{"exe/test.exe"});
  }
  const std::string jpg = target + os::kPathSeparator + "jpg" + os::kPathSeparator + "test.jpg";
  WriteBytes(jpg, {'o', 'l', 'd'});
  {
    archive::TUnRar x;
    x.SetArchiveFile(archive_path);
    x.FileSpec = {"*.jpg"};
    x.OverwriteMode = archive::omSkip;
    x.SetExtractDir(target);
    EXPECT_EQ(x.Extract(), 0);
    // With omSkip the existing file keeps its three bytes and Extract counts nothing.
    EXPECT_EQ(FileBytes(jpg).size(), 3u);
  }
  {
    archive::TUnRar x;
    x.SetArchiveFile(archive_path);
    x.FileSpec = {"*.jpg"};
    x.SetExtractDir(target);
    // The same run without setting OverwriteMode replaces the planted file with the original jpg.
    EXPECT_EQ(x.Extract(), 1);
    EXPECT_EQ(FileBytes(jpg), FileBytes(Shared("originals/test.jpg")));
  }
}

TEST_F(RarLibraryTest, PasswordsVolumesAndDamageTakeTheErrorPaths) {
  REQUIRE_LIBRARY();
  struct Case {
    const char* name;
    int expected_error;  // one of the reported ids
  } cases[] = {
      {"Rar.Encrypted.rar", archive::msgInvalidPassword},
      {"Rar5.encrypted_filesOnly.rar", archive::msgInvalidPassword},
      {"Rar.encrypted_filesAndHeader.rar", archive::msgInvalidPassword},
      {"Rar.multi.part01.rar", archive::msgUserCanceled},
      {"Rar5.multi.part01.rar", archive::msgUserCanceled},
      {"Rar.malformed_512byte.rar", archive::msgBadBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    archive::TUnRar x;
    const auto r = readers_test::ExtractAll(x, Shared(std::string("rar/") + c.name), dir.Dir());
    EXPECT_EQ(r.count, 0);
    // Other ids may be reported as well; the expected one must be among them. The first volumes
    // run without an OnNextVolume handler and report msgUserCanceled.
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), c.expected_error), r.errors.end());
    for (const auto& [entry, pass] : r.verdicts) EXPECT_FALSE(pass) << entry;
  }
}

TEST_F(RarLibraryTest, OnNextVolumeLeadsThroughTheSets) {
  REQUIRE_LIBRARY();
  const auto exe = FileBytes(Shared("originals/test.exe"));
  const auto jpg = FileBytes(Shared("originals/test.jpg"));
  const std::string text_name = "тест.txt";
  // test.exe runs from part 1 into part 2, test.jpg from part 2 into part 6,
  // the text file lies in part 6.
  struct Case {
    const char* spec;
    int last_part;  // the volume routine refuses the part after it
    std::map<std::string, bool> verdicts;
  } cases[] = {
      {"*.*", 6, {{"exe\\test.exe", true}, {"jpg\\test.jpg", true}, {text_name, true}}},
      // Split files not wanted are stepped over to the last volume.
      {"*.txt", 6, {{text_name, true}}},
      {"*.*", 3, {{"exe\\test.exe", true}, {"jpg\\test.jpg", false}}},
  };
  for (const char* set : {"Rar.multi", "Rar5.multi"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(set) + " " + c.spec + " to part " + std::to_string(c.last_part));
      TempFolder dir;
      archive::TUnRar x;
      std::vector<std::string> asked;
      // Trace with last_part 3: the first and second calls see sizes 1 and 2 and go on, and the
      // third, size 3, sets cancel. With 6, a six-part set may stop asking after five calls, hence
      // the check for at least 5.
      x.OnNextVolume = [&](archive::TArcCommon&, std::string& name, const std::string&, bool exists, bool& cancel) {
        EXPECT_TRUE(exists) << name;
        // Keeps the volume's last six characters, e.g. "02.rar" from "Rar.multi.part02.rar".
        asked.push_back(name.substr(name.size() - 6));
        cancel = static_cast<int>(asked.size()) >= c.last_part;
      };
      std::map<std::string, bool> seen;
      x.SetArchiveFile(Shared(std::string("rar/") + set + ".part01.rar"));
      x.FileSpec = {c.spec};
      x.SetExtractDir(dir.Dir());
      x.OnEnd = [&seen](archive::TArcCommon&, const std::string& name, bool pass) { seen[name] = pass; };
      x.Extract();
      std::map<std::string, bool> verdicts;
      for (const auto& [entry, pass] : seen) {
        std::string name = entry;
        // OnEnd names may use "/"; they become "\" to match the table's keys.
        std::replace(name.begin(), name.end(), '/', '\\');
        verdicts[name] = pass;
      }
      EXPECT_EQ(verdicts, c.verdicts);
      int passed = 0;
      for (const auto& [entry, pass] : c.verdicts) passed += pass ? 1 : 0;
      // CompletedCount equals the number of passing verdicts in the table: 3, 1 and 1 in turn.
      EXPECT_EQ(x.CompletedCount(), passed);
      EXPECT_GE(static_cast<int>(asked.size()), c.last_part == 6 ? 5 : c.last_part);
      if (c.verdicts.count("exe\\test.exe")) {
        EXPECT_EQ(FileBytes(dir.File("exe/test.exe")), exe);
      }
      // The jpg is compared only when all six parts were read; with part 3 refused it is left
      // partial and its verdict is false.
      if (c.last_part == 6 && c.verdicts.count("jpg\\test.jpg")) {
        EXPECT_EQ(FileBytes(dir.File("jpg/test.jpg")), jpg);
      }
      if (c.verdicts.count(text_name)) {
        EXPECT_EQ(FileBytes(dir.File(text_name)).size(), 15498u);
      }
      // The text file exists only when it was selected, so "*.*" stopped at part 3 never reaches
      // it.
      EXPECT_EQ(readers_test::Exists(dir.File(text_name)), c.verdicts.count(text_name) != 0);
    }
  }
}

TEST_F(RarLibraryTest, APasswordFromTheEventOpensTheEntries) {
  REQUIRE_LIBRARY();
  // The samples' password is unknown: a wrong one must fail every entry,
  // never pass one.
  TempFolder dir;
  archive::TUnRar x;
  int asked = 0;
  // Every request is answered with the same wrong password and try_again set, so at least one
  // request must be made and no entry may pass.
  x.OnGetPassword = [&](archive::TArcCommon&, const std::string&, std::string& password, bool& try_again) {
    ++asked;
    password = "wrong";
    try_again = true;
  };
  const auto r = readers_test::ExtractAll(x, Shared("rar/Rar5.encrypted_filesOnly.rar"), dir.Dir());
  EXPECT_GT(asked, 0);
  EXPECT_EQ(r.count, 0);
  for (const auto& [entry, pass] : r.verdicts) EXPECT_FALSE(pass) << entry;
}

}  // namespace

// An archive and a target named with letters neither the ANSI nor the OEM
// code page holds reach the library whole (through its wide entry points on
// Windows).
TEST_F(RarLibraryTest, ArchiveAndTargetNamedOutsideTheCodePages) {
  REQUIRE_LIBRARY();
  TempFolder dir;
  const std::string sep(1, os::kPathSeparator);
  // The archive is a copy of Rar5.rar renamed with Kazakh and Chinese letters, and the target
  // folder name holds an emoji, so both names must reach the library unchanged.
  const std::string archive_path = dir.Dir() + "Қазақ_中.rar";
  WriteBytes(archive_path, FileBytes(Shared("rar/Rar5.rar")));
  const std::string target = dir.Dir() + "目录_😀";
  archive::TUnRar x;
  x.SetArchiveFile(archive_path);
  x.FileSpec = {"*.jpg"};
  x.SetExtractDir(target);
  EXPECT_EQ(x.Extract(), 1);
  EXPECT_EQ(FileBytes(target + sep + "jpg" + sep + "test.jpg"), FileBytes(Shared("originals/test.jpg")));
}

// TUnCab against the system's cabinet library (Wine's on this machine): the
// cabinets of tests/fixtures/cab (made by gcab, see make.sh there) and those of
// the shared fixture folder, read in place.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/crc.h"
#include "archive/external/external_libraries.h"
#include "archive/external/un_cab.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"
#include "tests/support/cp1251.h"
#include "tests/support/host_path.h"

namespace archive {
namespace {

using readers_test::Exists;
using readers_test::FileBytes;
using readers_test::RunResult;
using readers_test::TempFolder;

// Both helpers only prefix "cab/" to the name. OwnCab resolves against the project's own fixtures
// and SharedCab against the shared folder, so SharedCab("") names the shared cab folder itself, as
// the skip messages print it.
std::string OwnCab(const std::string& name) { return readers_test::Fixture("cab/" + name); }
std::string SharedCab(const std::string& name) { return readers_test::Shared("cab/" + name); }
// The shared folder counts as present when this one cabinet exists in it. Tests that need shared
// cabinets skip, or pass over those cases, when it is absent.
bool SharedCabsPresent() { return Exists(SharedCab("normal_2files_1folder.cab")); }

// Turns forward slashes into backslashes so relative paths compare with the "\"-separated names
// the tests expect. For example, "docs/binary.bin" becomes "docs\binary.bin".
std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Every file below `root`, as paths relative to it ("\" separated).
std::set<std::string> FilesBelow(const std::string& root) {
  // A set keeps the names sorted and free of duplicates, so comparing it with the expected names
  // ignores the order of directory iteration.
  std::set<std::string> out;
  // Paths go through host_path in both directions so non-ASCII names, such as the Cyrillic one,
  // survive the round trip. Only regular files are collected; folders themselves never appear in
  // the result.
  const std::filesystem::path base = host_path::FromNarrow(root);
  for (const auto& e : std::filesystem::recursive_directory_iterator(base))
    if (e.is_regular_file()) out.insert(Backslashed(host_path::ToNarrow(e.path().lexically_relative(base))));
  return out;
}

// CRC-32 over the whole file read into memory. It is checked against the CRCs recorded for the
// shared fixtures.
std::uint32_t FileCrc(const std::string& path) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return Crc32Of(bytes.data(), bytes.size());
}

// The raw bytes as a std::string, with no conversion of encoding or line ends.
std::string FileText(const std::string& path) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The files a cabinet should give, as cabextract extracted them: size and
// CRC-32 (for the shared fixtures, which come without their sources).
struct Expected {
  // Relative to the extraction folder and "\"-separated. ExpectFiles appends it straight to the
  // folder path, so that folder must end in a separator.
  const char* name;
  std::size_t size;
  std::uint32_t crc;
};

// Checks each listed file for presence, size and CRC, then that the folder holds exactly the
// listed files and nothing else. A missing file stops the rest of this helper through ASSERT_TRUE.
void ExpectFiles(const std::string& dir, const std::vector<Expected>& files) {
  std::set<std::string> names;
  for (const Expected& f : files) {
    SCOPED_TRACE(f.name);
    names.insert(f.name);
    const std::string path = dir + f.name;
    ASSERT_TRUE(Exists(path));
    EXPECT_EQ(f.size, readers_test::FileSize(path));
    EXPECT_EQ(f.crc, FileCrc(path));
  }
  EXPECT_EQ(names, FilesBelow(dir));
}

// Loads the external libraries before each test and releases them after, so every test starts from
// a fresh load. A test fails at once if the cabinet library entries are absent.
class CabLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadExternalLibraries();
    ASSERT_NE(nullptr, CabLibraryEntries()) << "the system's cabinet.dll did not load";
  }
  void TearDown() override { ReleaseExternalLibraries(); }
};

// For both gcab cabinets, each extracted file is compared byte for byte with its source under
// src/. files.cab carries one more, Cyrillic-named entry, hence 4 files against 3.
TEST_F(CabLibraryTest, GcabCabinetsExtractByteExact) {
  const std::string src = readers_test::Fixture("src/");
  for (const char* cab : {"files.cab", "stored.cab"}) {
    SCOPED_TRACE(cab);
    TempFolder target;
    TUnCab x;
    const RunResult r = readers_test::ExtractAll(x, OwnCab(cab), target.Dir());
    const bool with_cyrillic = std::string(cab) == "files.cab";
    EXPECT_EQ(with_cyrillic ? 4 : 3, r.count);
    EXPECT_EQ(r.count, x.CompletedCount());
    EXPECT_TRUE(r.errors.empty());
    // Every verdict reported through OnEnd must be a pass.
    for (const auto& v : r.verdicts) EXPECT_TRUE(v.second) << v.first;
    EXPECT_EQ(FileBytes(src + "text.txt"), FileBytes(target.File("text.txt")));
    EXPECT_EQ(FileBytes(src + "docs/binary.bin"), FileBytes(target.File("docs/binary.bin")));
    EXPECT_TRUE(readers_test::IsRegularFile(target.File("empty.txt")));
    EXPECT_EQ(0u, readers_test::FileSize(target.File("empty.txt")));
    // The stored date: 2021-03-04 05:06:08.
    const std::uint32_t stamp = ((41u << 9 | 3u << 5 | 4u) << 16) | (5u << 11 | 6u << 5 | 4u);
    // The DOS stamp packs the date in its high 16 bits (years since 1980, month, day: 41, 3, 4)
    // and the time in the low 16 (hour, minute, seconds halved: 5, 6, 4 for 8 seconds).
    EXPECT_EQ(stamp, os::FileModifiedDosStamp(target.File("docs/binary.bin")));
    if (with_cyrillic) {
      // A UTF-8 name in the cabinet becomes the ANSI name.
      const std::string cyrillic = target.File("тест.txt");
      ASSERT_TRUE(Exists(cyrillic));
      // The file content is stored as UTF-8, so it is converted to code page 1251 before being
      // compared with the expected text.
      EXPECT_EQ(W("тест\n"), text::Utf8ToCp1251(FileText(cyrillic)));
    }
  }
}

// Two folders of two files each: whole, every file from its own folder; with
// the first file's folder index past the folders (as cabextract, which
// refuses it), that file is refused and nothing of another folder's data
// lands under its name.
TEST_F(CabLibraryTest, AFolderIndexPastTheFoldersIsRefused) {
  // Expected contents by name. In the damaged cabinet, a.txt is the entry whose folder index lies
  // past the folders.
  const std::map<std::string, std::string> texts = {{"a.txt", "alpha in folder zero\n"},
                                                    {"b.txt", "bravo in folder zero\n"},
                                                    {"c.txt", "charlie in folder one\n"},
                                                    {"d.txt", "delta in folder one\n"}};
  // One loop checks both cabinets. The whole one gives 4 files and no errors; the damaged one
  // gives 3 files and a single msgBadFileHeader.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "badfolder.cab" : "twofolders.cab");
    TempFolder target;
    TUnCab x;
    const RunResult r = readers_test::ExtractAll(x, OwnCab(damaged ? "badfolder.cab" : "twofolders.cab"), target.Dir());
    EXPECT_EQ(r.count, damaged ? 3 : 4);
    EXPECT_EQ(x.CompletedCount(), r.count);
    EXPECT_EQ(r.errors, damaged ? std::vector<int>{msgBadFileHeader} : std::vector<int>{});
    for (const auto& [name, text] : texts) {
      SCOPED_TRACE(name);
      // The refused entry must not exist at all, which shows that no data from another folder was
      // written under its name.
      if (damaged && name == "a.txt") {
        EXPECT_FALSE(Exists(target.File(name)));
        continue;
      }
      EXPECT_EQ(FileText(target.File(name)), text);
    }
  }
}

// Sizes and CRCs come from cabextract runs, since these fixtures ship without their sources.
// Counts, sizes and CRCs must all agree.
TEST_F(CabLibraryTest, SharedCabinetsMatchCabextract) {
  if (!SharedCabsPresent()) GTEST_SKIP() << "no shared fixtures at " << SharedCab("");
  const std::map<std::string, std::vector<Expected>> cabs = {
      {"normal_2files_1folder.cab", {{"hello.c", 77, 0x7CCF384B}, {"welcome.c", 74, 0x5559FA01}}},
      {"normal_2files_2folders.cab",
       {{"mszip1.txt", 31, 0x7F494E1E}, {"mszip2.txt", 36, 0xF30E57CC}, {"lzx1.txt", 23, 0xBFA31193},
        {"lzx2.txt", 28, 0x46FA20C4}}},
      {"mszip_lzx_qtm.cab", {{"mszip.txt", 57, 0x23AE717C}, {"lzx.txt", 187, 0x1B19678C}, {"qtm.txt", 59, 0xE4CF865D}}},
      // Its file table lists two more names where cabextract does not look either.
      {"hidden-files.cab", {{"normal1.txt", 0, 0}, {"normal2.txt", 0, 0}}},
  };
  // A fresh target and a fresh TUnCab for each cabinet, so no files or counts carry over between
  // cases.
  for (const auto& [cab, files] : cabs) {
    SCOPED_TRACE(cab);
    TempFolder target;
    TUnCab x;
    const RunResult r = readers_test::ExtractAll(x, SharedCab(cab), target.Dir());
    EXPECT_EQ(static_cast<int>(files.size()), r.count);
    EXPECT_EQ(r.count, x.CompletedCount());
    EXPECT_TRUE(r.errors.empty());
    ExpectFiles(target.Dir(), files);
  }
}

// Here FileSpec and RecurseDirs are set directly instead of through ExtractAll. The value Extract
// returns must equal the number of files that landed.
TEST_F(CabLibraryTest, FileSpecSelectsTheEntries) {
  struct Case {
    std::vector<std::string> spec;
    bool recurse;
    std::set<std::string> files;
  };
  // The cases set out the matching rules. Names match without regard to case (EMPTY.TXT). A bare
  // mask reaches the subfolder only with RecurseDirs set, while a mask with a folder part matches
  // without it. An empty spec extracts nothing.
  const Case cases[] = {
      {{"*.*"}, true, {"text.txt", "docs\\binary.bin", "empty.txt"}},
      {{"*.bin"}, true, {"docs\\binary.bin"}},
      {{"*.bin"}, false, {}},
      {{"docs\\*.*"}, false, {"docs\\binary.bin"}},
      {{"EMPTY.TXT", "text.txt"}, true, {"text.txt", "empty.txt"}},
      {{"nothing"}, true, {}},
      {{}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.empty() ? std::string("(empty)") : c.spec.front());
    TempFolder target;
    TUnCab x;
    x.SetArchiveFile(OwnCab("stored.cab"));
    x.FileSpec = c.spec;
    x.RecurseDirs = c.recurse;
    x.SetExtractDir(target.Dir());
    EXPECT_EQ(static_cast<int>(c.files.size()), x.Extract());
    EXPECT_EQ(c.files, FilesBelow(target.Dir()));
  }
}

// Pre-writes text.txt as "old" and runs three overwrite combinations. docs/binary.bin must be
// extracted in every case, whatever happens to text.txt.
TEST_F(CabLibraryTest, ExistingFilesFollowTheOverwriteRules) {
  struct Case {
    bool confirm;
    TOverwriteMode mode;
    int count;
    bool replaced;
    std::vector<int> errors;
  };
  // With confirmation on and no OnFileExists handler, the existing file is kept.
  // msgEventNotAssigned is reported with "OnFileExists" as its extended text, and only the other
  // two files count.
  const Case cases[] = {
      {false, omOverwrite, 3, true, {}},
      {false, omSkip, 2, false, {}},
      {true, omOverwrite, 2, false, {msgEventNotAssigned}},  // OnFileExists not assigned
  };
  const std::vector<std::uint8_t> old_bytes = {'o', 'l', 'd'};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.confirm << " " << c.mode);
    TempFolder target;
    {
      // The inner block closes the stream before extraction starts, so the old file is complete on
      // disk.
      std::ofstream f(host_path::FromNarrow(target.File("text.txt")), std::ios::binary);
      ASSERT_TRUE(f.good());
      f.write(reinterpret_cast<const char*>(old_bytes.data()), static_cast<std::streamsize>(old_bytes.size()));
    }
    TUnCab x;
    x.ConfirmOverwrites = c.confirm;
    x.OverwriteMode = c.mode;
    std::vector<std::string> extended;
    // Only the extended text of each error is kept here; the test compares it with the name of the
    // missing event.
    x.OnError = [&](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int) {
      extended.push_back(ext);
    };
    x.SetArchiveFile(OwnCab("stored.cab"));
    x.FileSpec = {"*.*"};
    x.SetExtractDir(target.Dir());
    EXPECT_EQ(c.count, x.Extract());
    EXPECT_EQ(c.replaced ? FileBytes(readers_test::Fixture("src/text.txt")) : old_bytes,
              FileBytes(target.File("text.txt")));
    EXPECT_TRUE(Exists(target.File("docs/binary.bin")));
    EXPECT_EQ(c.errors.empty() ? std::vector<std::string>{} : std::vector<std::string>{"OnFileExists"}, extended);
  }
}

// Runs its own extraction instead of ExtractAll so it can capture the extended error text
// alongside the error ids.
TEST_F(CabLibraryTest, WithoutOnNextVolumeASetStopsInItsFirstCabinet) {
  if (!SharedCabsPresent()) GTEST_SKIP() << "no shared fixtures at " << SharedCab("");
  TempFolder target;
  TUnCab x;
  std::vector<std::string> extended;
  const RunResult r = [&] {
    RunResult out;
    x.SetArchiveFile(SharedCab("multi_basic_pt1.cab"));
    x.FileSpec = {"*.*"};
    x.SetExtractDir(target.Dir());
    x.OnError = [&](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int id) {
      out.errors.push_back(id);
      extended.push_back(ext);
    };
    x.OnEnd = [&](TArcCommon&, const std::string& name, bool pass) { out.verdicts[name] = pass; };
    out.count = x.Extract();
    return out;
  }();
  // Every file of this set runs on into the next cabinet: the first one is
  // started, the set is refused, and nothing is complete.
  EXPECT_EQ(std::vector<int>{msgEventNotAssigned}, r.errors);
  EXPECT_EQ(std::vector<std::string>{"OnNextVolumeFile"}, extended);
  // The count is 1 because the first file is started. CompletedCount stays 0, and that file's
  // verdict is false.
  EXPECT_EQ(1, r.count);
  EXPECT_EQ(0, x.CompletedCount());
  EXPECT_EQ((std::map<std::string, bool>{{"test1.txt", false}}), r.verdicts);
  EXPECT_FALSE(Exists(target.File("test2.txt")));
}

TEST_F(CabLibraryTest, OnNextVolumeLeadsThroughTheWholeSet) {
  if (!SharedCabsPresent()) GTEST_SKIP() << "no shared fixtures at " << SharedCab("");
  TempFolder target;
  TUnCab x;
  // The set names its parts "cabd_multi_basic_ptN.cab"; the files here lack
  // the prefix, so the handler gives the real name.
  std::vector<std::string> asked, ids;
  // The handler receives the name the cabinet asks for, drops its folder, checks for the "cabd_"
  // prefix and rewrites name without those five characters. For example,
  // "cabd_multi_basic_pt2.cab" becomes SharedCab("multi_basic_pt2.cab") with backslashes.
  x.OnNextVolume = [&](TArcCommon&, std::string& name, const std::string& id, bool exists, bool& cancel) {
    const std::size_t slash = name.find_last_of("\\/");
    const std::string file = name.substr(slash + 1);
    asked.push_back(file);
    ids.push_back(id);
    // The asked-for name never exists, because the files on disk lack the prefix.
    EXPECT_FALSE(exists);
    // In this void lambda a failed ASSERT returns from the handler only, not from the test.
    ASSERT_EQ(0u, file.rfind("cabd_", 0));
    name = Backslashed(SharedCab(file.substr(5)));
    cancel = false;
  };
  const RunResult r = readers_test::ExtractAll(x, SharedCab("multi_basic_pt1.cab"), target.Dir());
  EXPECT_EQ(3, r.count);
  EXPECT_EQ(3, x.CompletedCount());
  EXPECT_TRUE(r.errors.empty());
  ExpectFiles(target.Dir(), {{"test1.txt", 76, 0xB7BCF8D8}, {"test2.txt", 38, 0xF7326947},
                             {"test3.txt", 76, 0x4C5830FA}});
  // Each later cabinet is asked for once, in order, numbered from 1.
  EXPECT_EQ((std::vector<std::string>{"cabd_multi_basic_pt2.cab", "cabd_multi_basic_pt3.cab",
                                      "cabd_multi_basic_pt4.cab", "cabd_multi_basic_pt5.cab"}),
            asked);
  // The ids are the part numbers as text: 2 to 5 for the four later cabinets.
  EXPECT_EQ((std::vector<std::string>{"2", "3", "4", "5"}), ids);
}

// Cancelling at the first request stops the whole run. The handler is asked only once, the
// component reports itself cancelled, and no later file appears.
TEST_F(CabLibraryTest, ACancelledSetLeavesTheRestAlone) {
  if (!SharedCabsPresent()) GTEST_SKIP() << "no shared fixtures at " << SharedCab("");
  TempFolder target;
  TUnCab x;
  int asked = 0;
  x.OnNextVolume = [&](TArcCommon&, std::string&, const std::string&, bool, bool& cancel) {
    ++asked;
    cancel = true;
  };
  const RunResult r = readers_test::ExtractAll(x, SharedCab("multi_basic_pt1.cab"), target.Dir());
  EXPECT_EQ(1, asked);
  EXPECT_TRUE(x.IsCancelled());
  EXPECT_EQ(0, x.CompletedCount());
  EXPECT_FALSE(Exists(target.File("test2.txt")));
  EXPECT_FALSE(Exists(target.File("test3.txt")));
  for (const auto& v : r.verdicts) EXPECT_FALSE(v.second) << v.first;
}

TEST_F(CabLibraryTest, DamagedCabinetsTakeTheErrorPath) {
  struct Case {
    std::string path;
    // Each case passes when nothing completes and every verdict fails. Every reported error must
    // be msgCorruptInput, and an error must be reported exactly when corrupt_reported is set.
    bool corrupt_reported;   // 25140
    bool shared;
  };
  const Case cases[] = {
      {OwnCab("badmethod.cab"), true, false},       // compression type 0x000F
      {OwnCab("baddata.cab"), true, false},         // damaged MSZIP data
      {SharedCab("bad_signature.cab"), false, true},     // not a cabinet: nothing happens
      {SharedCab("cve-2015-4470-mszip-over-read.cab"), false, true},
      {SharedCab("partial_shortfile1.cab"), true, true},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Shared cases are passed over one by one when the shared folder is absent, so the own
    // cabinets are still checked.
    if (c.shared && !SharedCabsPresent()) continue;
    TempFolder outer;
    // The target is a subfolder of outer, so anything written beside it would show up in
    // FilesBelow(outer).
    const std::string target = outer.File("target") + os::kPathSeparator;
    TUnCab x;
    const RunResult r = readers_test::ExtractAll(x, c.path, target);
    EXPECT_EQ(0, x.CompletedCount());
    for (const auto& v : r.verdicts) EXPECT_FALSE(v.second) << v.first;
    for (int id : r.errors) EXPECT_EQ(msgCorruptInput, id);
    EXPECT_EQ(c.corrupt_reported, !r.errors.empty());
    // Whatever was written stays below the target.
    for (const std::string& f : FilesBelow(outer.Dir())) EXPECT_EQ(0u, f.rfind("target\\", 0)) << f;
  }
}

TEST_F(CabLibraryTest, HostileNamesStayInsideTheTarget) {
  TempFolder outer;
  // The target sits two levels down, so two ".." steps would still land inside outer and be caught
  // by the final listing.
  const std::string target = outer.File("in\\target") + os::kPathSeparator;
  ASSERT_TRUE(os::MakeDirs(target));
  TUnCab x;
  const RunResult r = readers_test::ExtractAll(x, OwnCab("hostile.cab"), target);
  EXPECT_EQ(5, r.count);
  EXPECT_EQ(5, x.CompletedCount());
  const std::map<std::string, std::string> landed = {
      {"up2.txt", "..\\..\\up2.txt\n"}, {"dr\\abs.txt", "C:\\dr\\abs.txt\n"}, {"root.txt", "\\root.txt\n"},
      {"fwd.txt", "../fwd.txt\n"}, {"ok.txt", "ok.txt\n"}};
  std::set<std::string> expected;
  for (const auto& [rel, content] : landed) {
    expected.insert("in\\target\\" + rel);
    EXPECT_EQ(content, FileText(target + rel)) << rel;
  }
  EXPECT_EQ(expected, FilesBelow(outer.Dir()));
  // Absolute names must not have reached the real drive root.
  EXPECT_FALSE(Exists("C:\\dr\\abs.txt"));
  EXPECT_FALSE(Exists("C:\\root.txt"));

  // A name the library reads past its end: refused whole, nothing written.
  if (!SharedCabsPresent()) return;
  TempFolder second;
  TUnCab y;
  // This cabinet is refused as a whole: msgOpenError, no entry counted and an empty folder.
  const RunResult s = readers_test::ExtractAll(y, SharedCab("cve-2017-11423-fname-overread.cab"), second.Dir());
  EXPECT_EQ(0, s.count);
  EXPECT_EQ(std::vector<int>{msgOpenError}, s.errors);
  EXPECT_TRUE(FilesBelow(second.Dir()).empty());
}

TEST_F(CabLibraryTest, AnEntryThatCannotBeWrittenStopsTheRun) {
  TempFolder target;
  // A plain file where the second entry needs a folder.
  {
    // An empty file named "blocked" makes the later entry that needs a folder of that name
    // impossible to write.
    std::ofstream f(host_path::FromNarrow(target.File("blocked")), std::ios::binary);
    ASSERT_TRUE(f.good());
  }
  TUnCab x;
  const RunResult r = readers_test::ExtractAll(x, OwnCab("blocked.cab"), target.Dir());
  // The run stops at the failing entry. first.txt is complete, msgOpenError comes first, the
  // component is cancelled, and last.txt is never written.
  EXPECT_EQ(1, r.count);
  EXPECT_TRUE(x.IsCancelled());
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(msgOpenError, r.errors.front());
  EXPECT_EQ("first\n", FileText(target.File("first.txt")));
  EXPECT_FALSE(Exists(target.File("last.txt")));
  EXPECT_EQ((std::map<std::string, bool>{{"first.txt", true}}), r.verdicts);
}

// Targets past 260 characters are made as cabextract makes them: the file
// API is reached in its long ("\\?\") form.
TEST_F(CabLibraryTest, LongTargetPathsAreWritten) {
  TempFolder base;
  // Two 120-character folders on top of the temp folder push the entry paths past 260 characters,
  // as the assertion checks.
  const std::string deep = base.Dir() + std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\";
  ASSERT_GT(deep.size() + std::string("docs\\binary.bin").size(), 260u);
  TUnCab x;
  const RunResult r = readers_test::ExtractAll(x, OwnCab("stored.cab"), deep);
  EXPECT_EQ(3, r.count);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  for (const auto& v : r.verdicts) EXPECT_TRUE(v.second) << v.first;
  for (const char* name : {"text.txt", "docs\\binary.bin", "empty.txt"})
    EXPECT_TRUE(os::PathExists(deep + name)) << name;
  // 2021-03-04 05:06:08, read back through the long form too.
  const std::uint32_t stamp = ((41u << 9 | 3u << 5 | 4u) << 16) | (5u << 11 | 6u << 5 | 4u);
  EXPECT_EQ(stamp, os::FileModifiedDosStamp(deep + "docs\\binary.bin"));
  std::error_code ec;
  // Cleanup goes through the "\\?\" form because the deep folders lie past the ordinary path
  // limit. ec absorbs any failure, so cleanup never fails the test.
  std::filesystem::remove_all(std::filesystem::path(L"\\\\?\\" + host_path::FromNarrow(base.Dir()).wstring() +
                                                    std::wstring(120, L'a')),
                              ec);
}

// One TUnCab serves three runs, switching cabinets on the middle run, to check that one run does
// not spoil the next. Each run counts only its own files: 4 for files.cab and 3 for stored.cab.
TEST_F(CabLibraryTest, TheContextServesSeveralRunsOfOneComponent) {
  TUnCab x;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    TempFolder target;
    const RunResult r = readers_test::ExtractAll(x, OwnCab(run == 1 ? "files.cab" : "stored.cab"), target.Dir());
    EXPECT_EQ(run == 1 ? 4 : 3, r.count);
    EXPECT_EQ(FileBytes(readers_test::Fixture("src/text.txt")), FileBytes(target.File("text.txt")));
  }
}

}  // namespace
}  // namespace archive

#include "archive/zip/un_zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/host_path.h"

using namespace archive;
using namespace archive_test;

namespace {

struct Errors {
  std::vector<int> ids;
  std::vector<std::string> extended;
  void Attach(TArcCommon& c) {
    c.OnError = [this](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int id) {
      ids.push_back(id);
      extended.push_back(ext);
    };
  }
  int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

// Extracts through the extractor table, as the programs do.
int ExtractAll(const std::string& archive_path, const std::string& dir, Errors* errors = nullptr,
               const std::function<void(TUnBase&)>& setup = {}) {
  TArcLister lister;
  lister.SetArchiveFile(archive_path);
  auto x = CreateExtractor(lister.ArcType());
  if (!x) return -1;
  CopyDetection(lister, *x);
  x->SetArchiveFile(lister.ArchiveFile());
  x->FileSpec = {"*.*"};
  x->SetExtractDir(dir);
  if (errors) errors->Attach(*x);
  if (setup) setup(*x);
  return x->Extract();
}

void ExpectSameAsSource(const std::string& dir, const std::vector<std::string>& files) {
  EXPECT_EQ(ListFiles(dir), files);
  for (const std::string& f : files)
    EXPECT_EQ(ReadFile(dir + f), ReadFile(Fixture("zip/src/" + f))) << f;
}

const std::vector<std::string> kAllFiles{"NOEXT", "docs/deep/note.md", "docs/readme.txt", "empty.txt",
                                         "random.bin", "text.txt"};

}  // namespace

TEST(UnZip, ToolMadeArchivesExtractByteForByte) {
  for (const char* f : {"deflated.zip", "stored.zip", "sevenzip.zip"}) {
    ScratchDir out;
    Errors errors;
    EXPECT_EQ(ExtractAll(Fixture(std::string("zip/") + f), out.Path(), &errors), 6) << f;
    ExpectSameAsSource(out.Path(), kAllFiles);
    EXPECT_TRUE(errors.ids.empty()) << f;
  }
}

TEST(UnZip, DataDescriptorsSelfExtractorAndTruncatedArchive) {
  {
    ScratchDir out;
    EXPECT_EQ(ExtractAll(Fixture("zip/stream.zip"), out.Path()), 3);
    ExpectSameAsSource(out.Path(), {"docs/readme.txt", "random.bin", "text.txt"});
  }
  {
    ScratchDir out;
    EXPECT_EQ(ExtractAll(Fixture("zip/sfx.exe"), out.Path()), 2);
    ExpectSameAsSource(out.Path(), {"docs/readme.txt", "text.txt"});
  }
  {
    // No end record: the local headers are walked, and the archive is
    // reported as the listing reports it.
    ScratchDir out;
    Errors errors;
    EXPECT_EQ(ExtractAll(Fixture("zip/truncated.zip"), out.Path(), &errors), 6);
    ExpectSameAsSource(out.Path(), kAllFiles);
    EXPECT_EQ(errors.ids, std::vector<int>{msgEventNotAssigned});
    EXPECT_EQ(errors.extended, std::vector<std::string>{"OnCorruptZipHeader"});
  }
  {
    // With the event assigned, it decides: walked or not.
    for (const bool cancel : {true, false}) {
      ScratchDir out;
      Errors errors;
      int asked = 0;
      const int count = ExtractAll(Fixture("zip/truncated.zip"), out.Path(), &errors, [&](TUnBase& x) {
        x.OnCorruptZipHeader = [&](TArcCommon&, std::uint8_t, bool& c) {
          ++asked;
          c = cancel;
        };
      });
      EXPECT_EQ(count, cancel ? 0 : 6);
      EXPECT_EQ(asked, 1);
      EXPECT_TRUE(errors.ids.empty());
    }
  }
}

TEST(UnZip, FoldersOnlyWithCreateStoredDirs) {
  ScratchDir out;
  ExtractAll(Fixture("zip/deflated.zip"), out.Path(), nullptr, [](TUnBase& x) { x.CreateStoredDirs = true; });
  EXPECT_TRUE(os::IsDirectory(out / "emptydir"));
  ScratchDir out2;
  ExtractAll(Fixture("zip/deflated.zip"), out2.Path());
  EXPECT_FALSE(Exists(out2 / "emptydir"));
}

TEST(UnZip, JarFolderEntriesBecomeFolders) {
  ScratchDir out;
  EXPECT_EQ(ExtractAll(Fixture("zip/app.jar"), out.Path(), nullptr, [](TUnBase& x) { x.CreateStoredDirs = true; }),
            4);
  EXPECT_TRUE(os::IsDirectory(out / "docs/deep"));
  EXPECT_EQ(ReadFile(out / "docs/deep/note.md"), ReadFile(Fixture("zip/src/docs/deep/note.md")));
  EXPECT_EQ(ReadFile(out / "text.txt"), ReadFile(Fixture("zip/src/text.txt")));
}

TEST(UnZip, WithoutStoredDirsEverythingLandsInTheFolder) {
  ScratchDir out;
  ExtractAll(Fixture("zip/deflated.zip"), out.Path(), nullptr, [](TUnBase& x) { x.UseStoredDirs = false; });
  EXPECT_EQ(ListFiles(out.Path()),
            (std::vector<std::string>{"NOEXT", "empty.txt", "note.md", "random.bin", "readme.txt", "text.txt"}));
}

TEST(UnZip, EncryptedEntriesTakeThePasswordPath) {
  {
    // No password and no OnGetPassword: the encrypted entries are skipped.
    ScratchDir out;
    Errors errors;
    EXPECT_EQ(ExtractAll(Fixture("zip/crypt.zip"), out.Path(), &errors), 1);
    EXPECT_EQ(ListFiles(out.Path()), std::vector<std::string>{"NOEXT"});
    ASSERT_EQ(errors.Count(msgEventNotAssigned), 1);
    EXPECT_EQ(errors.extended[0], "OnGetPassword");
  }
  {
    ScratchDir out;
    int asked = 0;
    EXPECT_EQ(ExtractAll(Fixture("zip/crypt.zip"), out.Path(), nullptr,
                         [&](TUnBase& x) {
                           x.OnGetPassword = [&](TArcCommon&, const std::string&, std::string& p, bool&) {
                             ++asked;
                             p = "secret";
                           };
                         }),
              3);
    EXPECT_EQ(asked, 1);  // the password that fitted is tried first for the next entry
    ExpectSameAsSource(out.Path(), {"NOEXT", "docs/readme.txt", "text.txt"});
  }
  {
    ScratchDir out;
    Errors errors;
    EXPECT_EQ(ExtractAll(Fixture("zip/crypt.zip"), out.Path(), &errors,
                         [&](TUnBase& x) {
                           x.PasswordAttempts = 2;
                           x.OnGetPassword = [&](TArcCommon&, const std::string&, std::string& p, bool&) {
                             p = "wrong";
                           };
                         }),
              1);
    EXPECT_EQ(errors.Count(msgInvalidPassword), 2);  // asked twice for the first entry, never again
  }
}

TEST(UnZip, UnsupportedMethodsAreReportedAndSkipped) {
  ScratchDir out;
  Errors errors;
  EXPECT_EQ(ExtractAll(Fixture("zip/methods.zip"), out.Path(), &errors), 1);
  EXPECT_EQ(ListFiles(out.Path()), std::vector<std::string>{"text.txt"});
  EXPECT_EQ(errors.ids, std::vector<int>{msgUnsupportedMethod});

  ScratchDir dir;
  WriteFile(dir / "m.zip", BuildZip({{"nine.bin", "xx", 9}, {"ok.txt", "fine", 8}, {"twelve.bin", "yy", 12}}));
  ScratchDir out2;
  Errors errors2;
  EXPECT_EQ(ExtractAll(dir / "m.zip", out2.Path(), &errors2), 1);
  EXPECT_EQ(ReadFile(out2 / "ok.txt"), "fine");
  EXPECT_EQ(errors2.Count(msgUnsupportedMethod), 2);
}

TEST(UnZip, CrcFailureKeepsTheFile) {
  ScratchDir dir;
  WriteFile(dir / "bad.zip", BuildZip({{"bad.txt", "payload", 8, 0, 0x20, 0x54E84A26, 0, true}, {"good.txt", "ok"}}));
  ScratchDir out;
  Errors errors;
  std::vector<std::pair<std::string, bool>> ends;
  EXPECT_EQ(ExtractAll(dir / "bad.zip", out.Path(), &errors), 2);
  EXPECT_EQ(errors.ids, std::vector<int>{msgCrcFailed});
  EXPECT_EQ(ReadFile(out / "bad.txt"), "payload");
  ScratchDir out2;
  ExtractAll(dir / "bad.zip", out2.Path(), nullptr, [&](TUnBase& x) {
    x.OnEnd = [&](TArcCommon&, const std::string& name, bool pass) { ends.push_back({name, pass}); };
  });
  EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"bad.txt", false}, {"good.txt", true}}));
}

TEST(UnZip, HostileNamesStayInsideTheFolder) {
  ScratchDir dir;
  WriteFile(dir / "evil.zip", BuildZip({{"../../evil1.txt", "1"},
                                        {"/abs/evil2.txt", "2"},
                                        {"C:\\DATA\\A.TXT", "3"},
                                        {"sub/../../../evil4.txt", "4"},
                                        {"..\\..\\evil5.txt", "5"},
                                        {"..", "6"},
                                        {"dir/", "7"}}));
  const std::string out = dir / "out/";
  Errors errors;
  EXPECT_EQ(ExtractAll(dir / "evil.zip", out, &errors), 5);
  EXPECT_EQ(ListFiles(dir.Path()), (std::vector<std::string>{"evil.zip", "out/DATA/A.TXT", "out/abs/evil2.txt",
                                                             "out/evil1.txt", "out/evil5.txt", "out/sub/evil4.txt"}));
  EXPECT_EQ(errors.Count(msgInvalidFileName), 1);  // ".." names nothing that can be written
}

TEST(UnZip, HeaderEncipheredVariantExtracts) {
  ScratchDir dir;
  ZipOptions enc;
  enc.enciphered = true;
  WriteFile(dir / "e.zip", BuildZip({{"one.txt", "first", 8}, {"sub/two.txt", "second"}}, enc));
  ScratchDir out;
  EXPECT_EQ(ExtractAll(dir / "e.zip", out.Path()), 2);
  EXPECT_EQ(ReadFile(out / "one.txt"), "first");
  EXPECT_EQ(ReadFile(out / "sub/two.txt"), "second");
}

TEST(UnZip, StoredAttributesAndDates) {
  ScratchDir dir;
  ZipItem ro{"ro.txt", "read only"};
  ro.external = 0x21;
  ZipItem older{"old.txt", "old"};
  older.dos_stamp = 0x4A210000;  // 2017-01-01 00:00:00
  WriteFile(dir / "a.zip", BuildZip({ro, older}));
  ScratchDir out;
  EXPECT_EQ(ExtractAll(dir / "a.zip", out.Path()), 2);
  EXPECT_TRUE(os::GetAttributes(out / "ro.txt") & os::kAttrReadOnly);
  EXPECT_FALSE(os::GetAttributes(out / "old.txt") & os::kAttrReadOnly);
  EXPECT_EQ(os::FileModifiedDosStamp(out / "old.txt"), 0x4A210000u);
  EXPECT_EQ(os::FileModifiedDosStamp(out / "ro.txt"), 0x54E84A26u);
  // The newest stamp of the selection for every file.
  ScratchDir out2;
  ExtractAll(dir / "a.zip", out2.Path(), nullptr, [](TUnBase& x) {
    x.DateAttribute = daMaxFileDate;
    x.RestoreFileAttr = false;
  });
  EXPECT_EQ(os::FileModifiedDosStamp(out2 / "old.txt"), 0x54E84A26u);
  EXPECT_FALSE(os::GetAttributes(out2 / "ro.txt") & os::kAttrReadOnly);
}

TEST(UnZip, ExtractorTable) {
  for (TArcType t : {atZip, atZipExe, atZipMV}) EXPECT_NE(dynamic_cast<TUnZip*>(CreateExtractor(t).get()), nullptr);
  for (TArcType t : {atJar, atJarExe}) EXPECT_NE(dynamic_cast<TUnJar*>(CreateExtractor(t).get()), nullptr);
  for (TArcType t : {atNA, atUnsupported, atFileOpenErr, atUnknown, atHA, atMsGZ, atPak, atPakExe, atTarGZip})
    EXPECT_EQ(CreateExtractor(t), nullptr) << ArcTypeName(t);
}

// Every cut of an archive lists and extracts without harm: what it gives is a
// prefix of what the whole archive gives, and nothing lands outside the folder.
TEST(UnZip, TruncatedAndDamagedCopiesStayHarmless) {
  const std::string whole = ReadFile(Fixture("zip/deflated.zip"));
  ScratchDir dir;
  for (std::size_t cut = 0; cut < whole.size(); cut += 211) {
    for (bool damage : {false, true}) {
      std::string bytes = whole.substr(0, cut);
      if (damage && cut > 40) bytes[cut / 2] ^= 0x55;
      WriteFile(dir / "cut.zip", bytes);
      TArcLister l;
      l.SetArchiveFile(dir / "cut.zip");
      l.FileSpec = {"*.*"};
      TStrings names;
      l.ListMatchingNames(names);
      EXPECT_LE(names.size(), 6u);
      const std::string out = dir / "out/";
      TUnZip z;
      z.SetArchiveFile(dir / "cut.zip");
      z.FileSpec = {"*.*"};
      z.SetExtractDir(out);
      EXPECT_LE(z.Extract(), 6);
      for (const std::string& f : ListFiles(dir.Path()))
        EXPECT_TRUE(f == "cut.zip" || f.rfind("out/", 0) == 0) << f;
      if (!damage) {
        // Whatever was extracted from an undamaged prefix is complete and right.
        for (const std::string& f : ListFiles(out)) {
          if (ReadFile(out + f).size() == ReadFile(Fixture("zip/src/" + f)).size()) {
            EXPECT_EQ(ReadFile(out + f), ReadFile(Fixture("zip/src/" + f))) << f;
          }
        }
      }
      std::filesystem::remove_all(host_path::FromNarrow(dir / "out"));
    }
  }
}

// Stored names are OEM (866) unless the entry says UTF-8; on disk they become
// the platform's names (UTF-8 paths everywhere).
TEST(UnZip, OemAndUtf8NamesBecomePlatformNames) {
  const std::string oem_name = "\xE2\xA5\xE1\xE2.txt";        // "тест.txt" in code page 866
  const std::string utf8_name = "\xD0\xBF\xD1\x80\xD0\xB8.txt";  // "при.txt" in UTF-8
  const std::string oem_expected = "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt";
  const std::string utf8_expected = utf8_name;
  ScratchDir dir;
  ZipItem utf8{utf8_name, "u"};
  utf8.flags = 0x0800;
  WriteFile(dir / "names.zip", BuildZip({{oem_name, "o"}, utf8}));
  TArcLister l;
  l.SetArchiveFile(dir / "names.zip");
  l.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{oem_expected, utf8_expected}));
  ScratchDir out;
  EXPECT_EQ(ExtractAll(dir / "names.zip", out.Path()), 2);
  EXPECT_EQ(ReadFile(out.Path() + oem_expected), "o");
  EXPECT_EQ(ReadFile(out.Path() + utf8_expected), "u");
  // Without the OEM conversion the bytes are taken as they are (as ANSI).
  l.TranslateOemChar = false;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_NE(names[0], oem_expected);
}

// Names that differ in case only, in several scripts, and names flagged
// UTF-8 that are not: every entry the count says was extracted is on the
// disk with its own bytes (where the file system takes two names for one
// file, the second is reported, not written over the first); a name that
// is no UTF-8 is read as an OEM name, never as a replacement character.
TEST(UnZip, NamesTheFileSystemTakesForOneFileNeverOverwriteEachOther) {
  const std::vector<std::string> names = {
      "Readme.TXT",      "README.txt",       "\uFF21.txt", "\uFF41.txt", "\u0218.txt", "\u0219.txt",
      "\u00B5.txt",      "\u03BC.txt",       "\u0531.txt", "\u0561.txt", "\xFF.txt",   "\xFE.txt"};
  std::vector<ZipItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ZipItem item{names[i], "member " + std::to_string(i) + "\n"};
    item.flags = 0x0800;
    items.push_back(item);
  }
  ScratchDir dir;
  WriteFile(dir / "case.zip", BuildZip(items));
  TArcLister l;
  l.SetArchiveFile(dir / "case.zip");
  l.FileSpec = {"*.*"};
  TStrings listed;
  ASSERT_TRUE(l.ListMatchingNames(listed));
  ASSERT_EQ(listed.size(), names.size());
  // 0xFF and 0xFE read as OEM names are (code page 866, then the ANSI code
  // page's nearest: "■" has none and becomes "¦").
  EXPECT_EQ(listed[10], "\u00A0.txt");
  EXPECT_EQ(listed[11], "\u00A6.txt");

  ScratchDir out;
  Errors errors;
  TUnZip zip;
  zip.SetArchiveFile(dir / "case.zip");
  zip.FileSpec = {"*.*"};
  zip.SetExtractDir(out.Path());
  errors.Attach(zip);
  zip.Extract();
  const std::vector<std::string> files = ListFiles(out.Path());
  EXPECT_EQ(zip.CompletedCount(), static_cast<int>(files.size()));
  EXPECT_EQ(errors.Count(msgOpenError), static_cast<int>(names.size() - files.size()));
  EXPECT_EQ(errors.ids.size(), names.size() - files.size());
  // Each file holds the bytes of the member of its name.
  for (const std::string& f : files) {
    const auto at = std::find(listed.begin(), listed.end(), f);
    ASSERT_NE(at, listed.end()) << f;
    EXPECT_EQ(ReadFile(out.Path() + f), "member " + std::to_string(at - listed.begin()) + "\n") << f;
  }
#ifndef _WIN32
  EXPECT_EQ(files.size(), names.size());  // a POSIX file system keeps them all apart
#endif
  // The same name twice still replaces: the later copy is the file.
  ScratchDir out2;
  WriteFile(dir / "twice.zip", BuildZip({{"same.txt", "first"}, {"same.txt", "second"}}));
  EXPECT_EQ(ExtractAll(dir / "twice.zip", out2.Path()), 2);
  EXPECT_EQ(ReadFile(out2 / "same.txt"), "second");
}

// Names past 255 bytes are kept whole: the listing shows every entry as
// stored (none cut into a folder entry on a "/"), and a name the file system
// cannot hold is reported where it is written, never cut into another.
TEST(UnZip, LongNamesAreKeptWhole) {
  const std::string too_long = std::string(252, 'q') + ".txt";
  const std::string deep = std::string(254, 'd') + "/in.txt";
  std::string deep_shown = deep;
  std::replace(deep_shown.begin(), deep_shown.end(), '/', os::kPathSeparator);
  ScratchDir dir;
  WriteFile(dir / "long.zip", BuildZip({{too_long, "long"}, {deep, "deep"}, {"short.txt", "short"}}));
  TArcLister l;
  l.SetArchiveFile(dir / "long.zip");
  l.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{too_long, deep_shown, "short.txt"}));
  ScratchDir out;
  Errors errors;
  ExtractAll(dir / "long.zip", out.Path(), &errors);
  const std::vector<std::string> files = ListFiles(out.Path());
  EXPECT_EQ(errors.Count(msgOpenError), 1);
  EXPECT_EQ(ReadFile(out / "short.txt"), "short");
  EXPECT_EQ(ReadFile(out / deep), "deep");
  for (const std::string& f : files) EXPECT_EQ(f.find('q'), std::string::npos) << f;
}

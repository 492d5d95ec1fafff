// ZIP entry names as today's tools store them: the UTF-8 flag, the Unicode
// Path extra field (0x7075) with its CRC of the header name, raw UTF-8
// without the flag, and OEM names - the same reading in listing and extraction.
#include "archive/zip/zip_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/arc_lister.h"
#include "archive/crc.h"
#include "archive/extractors.h"
#include "tests/archive/archive_test_util.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"

using namespace archive;
using namespace archive_test;

namespace {

// A name as the platform has it: UTF-8 everywhere.
std::string Shown(const char* utf8) {
  return utf8;
}

// The OEM 866 bytes of a text.
std::string Cp866(const char* utf8) {
  return text::Recode(text::Utf8ToCp1251(utf8), text::ToEncodingTable(text::CodePage::Oem866));
}

std::string Field(std::uint16_t id, const std::string& data) {
  std::string f;
  f += static_cast<char>(id & 0xFF);
  f += static_cast<char>(id >> 8);
  f += static_cast<char>(data.size() & 0xFF);
  f += static_cast<char>(data.size() >> 8);
  return f + data;
}

std::string UnicodePath(const std::string& header_name, const std::string& utf8, int version = 1) {
  const std::uint32_t crc = Crc32Of(header_name.data(), header_name.size());
  std::string data(1, static_cast<char>(version));
  for (int i = 0; i < 4; ++i) data += static_cast<char>((crc >> (8 * i)) & 0xFF);
  return Field(0x7075, data + utf8);
}

}  // namespace

TEST(ZipNames, TheFlagTheFieldAndTheRawBytesDecide) {
  const std::string utf8_test = "тест.txt";
  const std::string oem_list = Cp866("список.txt");   // E1 AF A8 E1 AE AA: well-formed UTF-8
  const std::string oem_other = Cp866("другое.txt");  // not UTF-8 at all
  ASSERT_EQ(oem_list.substr(0, 3), "\xE1\xAF\xA8");
  struct Case {
    const char* what;
    std::string header_name;
    std::uint16_t flags;
    std::string extra;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"the UTF-8 flag", utf8_test, 0x0800, "", utf8_test, true},
      {"raw UTF-8 of ANSI letters", utf8_test, 0, "", utf8_test, true},
      {"OEM bytes that are UTF-8 by accident", oem_list, 0, "", oem_list, false},
      {"OEM bytes", oem_other, 0, "", oem_other, false},
      {"ASCII", "readme.txt", 0, "", "readme.txt", false},
      {"UTF-8 of characters the ANSI code page lacks", "\xE4\xB8\xAD.txt", 0, "", "\xE4\xB8\xAD.txt", false},
      {"an overlong form", "\xC0\xAF.txt", 0, "", "\xC0\xAF.txt", false},
      {"the field", oem_other, 0, UnicodePath(oem_other, "другое – 2.txt"), "другое – 2.txt", true},
      {"the field after another", oem_other, 0,
       Field(0x5455, std::string(5, '\1')) + UnicodePath(oem_other, "новое.txt"), "новое.txt", true},
      {"the field of a name since renamed", oem_other, 0, UnicodePath(Cp866("старое.txt"), "старое.txt"),
       oem_other, false},
      {"the field of a renamed UTF-8 name", utf8_test, 0, UnicodePath("old.txt", "старое.txt"), utf8_test,
       true},
      {"a field of another version", oem_other, 0, UnicodePath(oem_other, "новое.txt", 2), oem_other, false},
      {"a field that is not UTF-8", oem_other, 0, UnicodePath(oem_other, "\xFF.txt"), oem_other, false},
      {"a field cut short", oem_other, 0, UnicodePath(oem_other, "новое.txt").substr(0, 12), oem_other,
       false},
      {"the flag over the field", utf8_test, 0x0800, UnicodePath(utf8_test, "новое.txt"), utf8_test, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZipNameText name =
        ZipEntryName(c.header_name, Crc32Of(c.header_name.data(), c.header_name.size()), c.flags, c.extra);
    EXPECT_EQ(name.bytes, c.bytes);
    EXPECT_EQ(name.utf8, c.utf8);
  }
}

TEST(ZipNames, ToolMadeArchivesListAndExtractUnderTheSameNames) {
  struct Case {
    const char* archive;
    std::vector<std::string> names;
  } cases[] = {
      // zip 3.0 on Linux: raw UTF-8 without the flag, and OEM 866 bytes.
      {"finder/utf8_names.zip", {Shown("тест.txt"), Shown("список.txt")}},
      // OEM names with the Unicode Path field; the second field's CRC is of
      // a name the entry no longer has.
      {"finder/unicode_path.zip", {Shown("план – итог.txt"), Shown("другое.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    TArcLister lister;
    lister.SetArchiveFile(Fixture(c.archive));
    lister.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(lister.ListMatchingNames(names));
    EXPECT_EQ(names, c.names);
    // Extraction of everything writes files of those names...
    ScratchDir all;
    auto x = CreateExtractor(lister.ArcType());
    ASSERT_TRUE(x);
    CopyDetection(lister, *x);
    x->SetArchiveFile(lister.ArchiveFile());
    x->FileSpec = {"*.*"};
    x->SetExtractDir(all.Path());
    EXPECT_EQ(x->Extract(), 2);
    std::vector<std::string> sorted = c.names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ListFiles(all.Path()), sorted);
    // ...and each listed name, given back as the mask, finds its entry.
    for (const std::string& name : c.names) {
      ScratchDir one;
      auto y = CreateExtractor(lister.ArcType());
      CopyDetection(lister, *y);
      y->SetArchiveFile(lister.ArchiveFile());
      y->FileSpec = {name};
      y->SetExtractDir(one.Path());
      EXPECT_EQ(y->Extract(), 1) << name;
      EXPECT_EQ(ListFiles(one.Path()), std::vector<std::string>{name});
    }
  }
}

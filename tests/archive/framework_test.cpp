// Properties and conversions every archive component shares.
#include <gtest/gtest.h>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "archive/formats.h"
#include "tests/archive/archive_test_util.h"

using namespace archive;
using namespace archive_test;

// A stamp packs the year offset at bit 25, the month at bit 21 and the day at bit 16. A zero day
// or month, or a day that does not exist, yields the same value as kInvalidDosDate. Offset 43
// gives a February 29 outside a leap year and lands on 29221.000694. Offset 44 is a leap year and
// decodes normally.
TEST(Framework, DosStampsToDateTimeValues) {
  EXPECT_DOUBLE_EQ(TArcCommon::DosStampToDateTime(0), TArcCommon::EncodeDateTime(1980, 1, 1, 0, 1, 0));
  EXPECT_DOUBLE_EQ(TArcCommon::DosStampToDateTime(0x00000001u), 29221.000694);  // day 0 of month 0
  EXPECT_DOUBLE_EQ(TArcCommon::DosStampToDateTime(0x54E84946u), TArcCommon::EncodeDateTime(2022, 7, 8, 9, 10, 12));
  EXPECT_DOUBLE_EQ(TArcCommon::DosStampToDateTime((44u << 25) | (2u << 21) | (29u << 16)),
                   TArcCommon::EncodeDateTime(2024, 2, 29, 0, 0, 0));
  EXPECT_DOUBLE_EQ(TArcCommon::DosStampToDateTime((43u << 25) | (2u << 21) | (29u << 16)), 29221.000694);
  // EncodeDateTime counts days from this base, which is 0.0.
  EXPECT_DOUBLE_EQ(TArcCommon::EncodeDateTime(1899, 12, 30, 0, 0, 0), 0.0);
  EXPECT_NEAR(TArcCommon::kInvalidDosDate, TArcCommon::EncodeDateTime(1980, 1, 1, 0, 0, 59) + 0.96 / 86400, 1e-6);
}

// A fresh lister's defaults, and ZipCmntBufSize clamping: 40000 drops to 32767 and 10 rises to
// 2000.
TEST(Framework, DefaultsAndSetters) {
  TArcLister l;
  EXPECT_EQ(l.ArcType(), atNA);
  EXPECT_EQ(l.OverwriteMode, omOverwrite);
  EXPECT_FALSE(l.ConfirmOverwrites);
  EXPECT_TRUE(l.UseStoredDirs);
  EXPECT_FALSE(l.CreateStoredDirs);
  EXPECT_TRUE(l.RestoreFileAttr);
  EXPECT_EQ(l.DateAttribute, daFileDate);
  EXPECT_TRUE(l.RecurseDirs);
  EXPECT_EQ(l.PasswordAttempts, 3);
  EXPECT_TRUE(l.TranslateOemChar);
  EXPECT_FALSE(l.ShowEmptyDirs);
  EXPECT_FALSE(static_cast<bool>(l.OnError));
  EXPECT_EQ(l.ZipCmntBufSize(), 32000);
  l.SetZipCmntBufSize(40000);
  EXPECT_EQ(l.ZipCmntBufSize(), 32767);
  l.SetZipCmntBufSize(10);
  EXPECT_EQ(l.ZipCmntBufSize(), 2000);
  // Setting the type re-detects from the stored path.
  l.SetArchiveFile(Fixture("zip/deflated.zip"));
  // The requested type is ignored in favour of detection from the stored file: atRar is asked for,
  // atZip results.
  l.SetArcType(atRar);
  EXPECT_EQ(l.ArcType(), atZip);
  EXPECT_STREQ(ArcTypeName(atZipExe), "atZipExe");
  EXPECT_STREQ(ArcTypeName(atZoo), "atZoo");
  // Pins the enum's numeric order, which kArcTypeCount loops rely on.
  EXPECT_EQ(static_cast<int>(atZoo), 32);
}

// The one way every caller opens an extractor for a file: the kind detected,
// the detection copied, the archive assigned, the caller's refusals kept.
TEST(Framework, OpenExtractorForAFile) {
  TArcType type = atNA;
  // The detected type is also written through the pointer. The path is compared with one a plain
  // lister stores, because SetArchiveFile may normalize it.
  auto zip = OpenExtractor(Fixture("zip/stored.zip"), {}, &type);
  ASSERT_TRUE(zip);
  EXPECT_EQ(type, atZip);
  TArcLister probe;
  probe.SetArchiveFile(Fixture("zip/stored.zip"));
  EXPECT_EQ(zip->ArchiveFile(), probe.ArchiveFile());
  EXPECT_EQ(zip->ArcType(), atZip);
  ScratchDir dir;
  zip->SetExtractDir(dir.Path());
  zip->FileSpec = {"*.*"};
  EXPECT_GT(zip->Extract(), 0);

  // A filter that returns false for atZip leaves no extractor. A non-archive also gives none and
  // writes atNA back.
  EXPECT_FALSE(OpenExtractor(Fixture("zip/stored.zip"), {[](TArcType t) { return t != atZip; }, ""}));
  EXPECT_FALSE(OpenExtractor(Fixture("finder/notarchive.txt"), {}, &type));
  EXPECT_EQ(type, atNA);
}

// The archive mask a first start offers: every kind that is listed has its
// extensions in it, each once; self-extractors and kinds never listed none.
TEST(Framework, ListedArchivesMaskNamesEveryListedKind) {
  // The mask is wrapped in ';' so every entry, first and last included, can be searched as
  // ";*.ext;". find == rfind then proves no entry appears twice.
  const std::string mask = ";" + ListedArchivesMask() + ";";
  for (int i = 0; i < kArcTypeCount; ++i) {
    const TArcType type = static_cast<TArcType>(i);
    const std::string name = ArcTypeName(type);
    // Self-extractors are told apart by a type name ending in "Exe". They and the kinds without a
    // walk must have no extensions.
    const bool self_extractor = name.size() > 3 && name.compare(name.size() - 3, 3, "Exe") == 0;
    const std::string extensions = ExtensionsOf(type);
    if (!FormatOf(type).walk || self_extractor) {
      EXPECT_EQ(extensions, "") << name;
      continue;
    }
    EXPECT_NE(extensions, "") << name;
    std::size_t from = 0;
    // Splits the type's own ';'-separated extension list. The <= bound lets the last piece, which
    // has no trailing ';', still be checked.
    while (from <= extensions.size()) {
      std::size_t end = extensions.find(';', from);
      if (end == std::string::npos) end = extensions.size();
      const std::string entry = ";*." + extensions.substr(from, end - from) + ";";
      EXPECT_NE(mask.find(entry), std::string::npos) << name << " " << entry;
      EXPECT_EQ(mask.find(entry), mask.rfind(entry)) << entry << " listed twice";
      from = end + 1;
    }
  }
  EXPECT_EQ(mask.substr(0, 12), ";*.ace;*.arc");
  EXPECT_NE(mask.find(";*.tgz;"), std::string::npos);
  EXPECT_EQ(mask.find(".exe"), std::string::npos);
}

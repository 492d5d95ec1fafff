// The texts of a result row: size, date, folder, caption of archive members.
#include <gtest/gtest.h>

#include "engine/result_item.h"
#include "os/date_time.h"
#include "os/locale_format.h"
#include "os/path.h"
#include "tests/walker/walker_support.h"

namespace {

// Day 0 is 1899-12-30, whole days count from it and the time of day is the fraction: 2024-03-05
// 06:00 is day 45356 plus 6/24 = 0.25, giving 45356.25, and the day before the epoch is -1.0.
TEST(DateTime, EncodesDaysSince18991230) {
  struct Case {
    os::DateTimeFields f;
    double value;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
      {{2024, 3, 5, 6, 0, 0, 0}, 45356.25},
      {{1899, 12, 29, 0, 0, 0, 0}, -1.0},
  };
  // Each case is checked both ways, encoding to the value and decoding back; minutes and smaller
  // fields are zero in every case, so only the date and hour are compared.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(os::EncodeDateTime(c.f), c.value) << c.value;
    const auto back = os::DecodeDateTime(c.value);
    EXPECT_EQ(back.year, c.f.year);
    EXPECT_EQ(back.month, c.f.month);
    EXPECT_EQ(back.day, c.f.day);
    EXPECT_EQ(back.hour, c.f.hour);
  }
  // The last millisecond of a day does not round into the next day's date.
  const auto late = os::DecodeDateTime(os::EncodeDateTime({2023, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(late.day, 31);
  EXPECT_EQ(late.second, 59);
  EXPECT_EQ(late.millisecond, 999);
}

// Both builds run with the Russian formats: the POSIX build always, Windows
// under the test runner's Russian locale.
TEST(ResultTexts, SizeInKilobytesWithTheUsersSeparator) {
  // The expected texts below use a comma, so a locale with another separator stops the test here
  // instead of failing every case.
  ASSERT_EQ(os::DecimalSeparator(), ",");
  // The size is divided by 1024 and shown with two decimals: 1048575 / 1024 = 1023.999 gives
  // "1024,00", 6 / 1024 = 0.0059 gives "0,01", and the sizes of 2^31 and more show that the byte
  // count is not cut to 32 bits.
  const std::pair<std::int64_t, const char*> cases[] = {
      {1536, "1,50 KB"},
      {1, "0,00 KB"},
      {6, "0,01 KB"},
      {10240, "10,00 KB"},
      {128, "0,13 KB"},  // 0.125 rounds up
      {1048575, "1024,00 KB"},
      {2147483648LL, "2097152,00 KB"},
      {5000000000LL, "4882812,50 KB"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(engine::SizeText(size), text) << size;
}

// Times with single-digit fields are built with LongTime rather than written out, while the
// 23:59:59 case is spelled literally.
TEST(ResultTexts, DateInShortDateAndLongTime) {
  using walker_test::LongTime;
  EXPECT_EQ(engine::DateText(os::EncodeDateTime({2024, 3, 5, 7, 8, 9, 0})), "05.03.2024 " + LongTime(7, 8, 9));
  EXPECT_EQ(engine::DateText(os::EncodeDateTime({1999, 12, 31, 23, 59, 59, 0})), "31.12.1999 23:59:59");
  // Midnight keeps its time.
  EXPECT_EQ(engine::DateText(os::EncodeDateTime({2024, 1, 2, 0, 0, 0, 0})), "02.01.2024 " + LongTime(0, 0, 0));
}

// The file is 1530 'x' bytes plus the six bytes of "needle", which makes 1536 bytes and "1,50 KB";
// the folder text ends with a separator, and the icon is taken from the file itself.
TEST(ResultTexts, RowOfAPlainFile) {
  walker_test::ScratchTree tree;
  walker_test::RecordingHost host;
  engine::SearchEngine engine(host);
  tree.Write("sub/notes.txt", std::string(1536 - 6, 'x') + "needle");
  tree.SetModified("sub/notes.txt", {2024, 3, 5, 7, 8, 9, 0});
  engine.Request.Folders = {tree.Root()};
  engine.Request.Query = "needle";
  ASSERT_TRUE(engine.bFindClick());
  ASSERT_EQ(host.rows.size(), 1u);
  const auto& row = host.rows[0];
  EXPECT_EQ(row.Caption, "notes.txt");
  EXPECT_EQ(row.SizeText, "1,50 KB");
  EXPECT_EQ(row.DateText, "05.03.2024 " + walker_test::LongTime(7, 8, 9));
  EXPECT_EQ(row.FolderText, tree.Path("sub") + os::kPathSeparator);
  EXPECT_EQ(row.NoteText, "Default");
  EXPECT_EQ(row.FullPath, tree.Path("sub/notes.txt"));
  EXPECT_EQ(row.IconPath, row.FullPath);
  EXPECT_EQ(row.Size, 1536);
}

// The engine state is set by hand rather than by a walk: level 0 holds the real folder and the
// outer archive, and each deeper level holds an extraction folder plus the member path inside its
// parent archive.
TEST(ResultTexts, RowOfAnArchiveMemberNamesTheOutermostArchive) {
  walker_test::RecordingHost host;
  engine::SearchEngine engine(host);
  const char s = os::kPathSeparator;
  const std::string sep(1, s);
  const std::string base = sep + "data" + sep;
  const std::string temp = sep + "tmp" + sep;
  engine.TempDirs[0] = base;
  engine.ArchivePaths[0] = "outer.zip";
  engine.TempDirs[1] = temp + "outer.zip";
  engine.ArchivePaths[1] = "";
  engine.TempDirs[2] = temp + "outer.zip" + sep + "mid.zip";
  engine.ArchivePaths[2] = sep + "a" + sep + "mid.zip" + sep;
  engine.NoteText = "KOI8-R";
  engine.FilesFound = 1;

  // At depth 1, CurrentFile minus TempDirs[1] leaves "\docs\a.txt", and ArchivePaths[1] is empty,
  // so the caption becomes "outer.zip <\docs\a.txt>".
  engine.Depth = 1;
  engine.CurrentFile = temp + "outer.zip" + sep + "docs" + sep + "a.txt";
  engine.AddResult(100);
  // At depth 2, ArchivePaths[2], which ends with a separator, goes in front of the remainder
  // "\b.txt", hence the doubled separator in the expected caption.
  engine.Depth = 2;
  engine.CurrentFile = engine.TempDirs[2] + sep + "b.txt";
  engine.FilesFound = 2;
  engine.AddResult(100);

  ASSERT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.rows[0].Caption, "outer.zip <" + sep + "docs" + sep + "a.txt>");
  EXPECT_EQ(host.rows[1].Caption, "outer.zip <" + sep + "a" + sep + "mid.zip" + sep + sep + "b.txt>");
  // Whatever the depth, the folder and icon come from level 0: base, and base plus
  // ArchivePaths[0].
  for (const auto& row : host.rows) {
    EXPECT_EQ(row.FolderText, base);
    EXPECT_EQ(row.IconPath, base + "outer.zip");
    EXPECT_EQ(row.NoteText, "KOI8-R");
  }
}

}  // namespace

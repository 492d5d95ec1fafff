// Sorting the result list by its headers, and removing rows.
#include <gtest/gtest.h>

#include "mainwindow/result_list.h"
#include "text/cp1251_utf8.h"

namespace mainwindow {
namespace {

// Converts a UTF-8 literal to Windows-1251 bytes, so Cyrillic rows hold the bytes the list
// compares.
std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }

// Fills only the five text columns; every other field of ResultRow keeps its default.
ResultRow Row(std::string caption, std::string size = "", std::string date = "",
              std::string folder = "", std::string note = "") {
  ResultRow r;
  r.Caption = std::move(caption);
  r.SizeText = std::move(size);
  r.DateText = std::move(date);
  r.FolderText = std::move(folder);
  r.NoteText = std::move(note);
  return r;
}

TEST(ResultListCompare, ColumnsCompareAsTheirKindOfValue) {
  struct Case {
    ResultRow a, b;
    int column;
    int sign;
  } cases[] = {
      {Row("a"), Row("A"), kColName, 0},                       // ASCII letters fold
      {Row(W("б")), Row(W("Б")), kColName, 1},                 // Cyrillic by code
      {Row("ab"), Row("abc"), kColName, -1},                   // shorter prefix first
      {Row("x", "9,50 KB"), Row("y", "10,25 KB"), kColSize, -1},  // 950 < 1025
      {Row("x", "100,00 KB"), Row("y", "99,99 KB"), kColSize, 1},
      {Row("x", "", "01.02.2024 9:00:00"), Row("y", "", "31.01.2024 23:59:59"), kColDate, 1},
      {Row("x", "", "01.02.2024 9:00:00"), Row("y", "", "01.02.2024 9:00:01"), kColDate, -1},
      {Row("x", "", "", "C:\\b\\"), Row("y", "", "", "c:\\B\\"), kColFolder, 0},
      {Row("x", "", "", "", "OEM 866"), Row("y", "", "", "", "KOI8-R"), kColNote, 1},
  };
  for (const Case& c : cases) {
    // Only the sign is compared, since ListViewCompare may return any magnitude. Direction -1 must
    // flip that sign. Sizes compare as numbers (950 below 1025), dates by time rather than text,
    // folders without case.
    int r = ResultList::ListViewCompare(c.a, c.b, c.column, 1);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.Caption << " col " << c.column;
    int reversed = ResultList::ListViewCompare(c.a, c.b, c.column, -1);
    EXPECT_EQ((reversed > 0) - (reversed < 0), -c.sign);
  }
}

TEST(ResultListCompare, SizeTextsReadAsHundredthsOfKib) {
  std::int64_t v = 0;
  // A comma or a dot may mark the decimals: "1,50 KB" reads as 150. Empty text, a missing number
  // or letters in place of digits fail.
  ASSERT_TRUE(SizeHundredths("1,50 KB", v));
  EXPECT_EQ(v, 150);
  ASSERT_TRUE(SizeHundredths("1234.05 KB", v));
  EXPECT_EQ(v, 123405);
  EXPECT_FALSE(SizeHundredths("", v));
  EXPECT_FALSE(SizeHundredths("KB", v));
  EXPECT_FALSE(SizeHundredths("abc,de KB", v));
}

std::vector<std::string> Captions(const ResultList& list) {
  std::vector<std::string> out;
  for (const ResultRow& r : list.Rows()) out.push_back(r.Caption);
  return out;
}

TEST(ResultListSort, SameHeaderTwiceReversesAnotherHeaderSortsAscending) {
  ResultList list;
  // Clicking on an empty list leaves Tag at 0.
  list.ColumnClick(kColName);  // empty: nothing happens
  EXPECT_EQ(list.Tag(), 0);
  list.Add(Row("b", "10,25 KB"));
  list.Add(Row("c", "9,50 KB"));
  list.Add(Row("a", "100,00 KB"));
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"b", "c", "a"}));  // order added
  // The first click on a header sorts ascending. A second click on it reverses the order, and
  // another header starts ascending again with direction 1. Tag becomes 1, then 2 after the size
  // click.
  list.ColumnClick(kColName);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.Tag(), 1);
  list.ColumnClick(kColName);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(list.SortDirection(), -1);
  list.ColumnClick(kColSize);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(list.SortDirection(), 1);
  EXPECT_EQ(list.Tag(), 2);
}

TEST(ResultListSort, RowsWithoutSizeOrDateStillSort) {
  ResultList list;
  list.Add(Row("x", "5,00 KB", "02.01.2020 0:00:00"));
  list.Add(Row("y"));  // a row of a short-form list file
  list.Add(Row("z", "1,00 KB", "garbage"));
  list.ColumnClick(kColSize);
  // A row without a readable size sorts before those with one. In the date sort the row holding
  // the only valid date ends up last.
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"y", "z", "x"}));
  list.ColumnClick(kColDate);
  EXPECT_EQ(list.Row(2).Caption, "x");
}

TEST(ResultListRows, RemoveAndDerivedPaths) {
  ResultList list;
  list.Add(Row("docs.zip <\\texts\\a.txt>", "", "", "C:\\arc\\"));
  list.Add(Row("plain.txt", "", "", "C:\\d\\"));
  EXPECT_TRUE(IsArchiveRow(list.Row(0)));
  // An archive row's path joins its folder with the caption up to " <"; a plain row joins folder
  // and caption.
  EXPECT_EQ(ArchivePathOf(list.Row(0)), "C:\\arc\\docs.zip");
  EXPECT_EQ(ArchivePathOf(list.Row(1)), "C:\\d\\plain.txt");
  // Indexes outside the rows return false and remove nothing.
  EXPECT_FALSE(list.Remove(2));
  EXPECT_FALSE(list.Remove(-1));
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Row(0).Caption, "plain.txt");
}

TEST(ResultListRows, RemovingAFoundRowKeepsTheCounterInStep) {
  ResultList list;
  list.Add(Row("a.txt", "", "", "C:\\d\\"));
  list.Add(Row("b.txt", "", "", "C:\\d\\"));
  std::int64_t found = 2;
  // The counter drops by one only when a row is actually removed and the counter is above 0.
  EXPECT_FALSE(list.RemoveFound(5, found));
  EXPECT_EQ(found, 2);
  EXPECT_TRUE(list.RemoveFound(1, found));
  EXPECT_EQ(found, 1);
  // A counter already at 0 (rows of a list the search did not count) stays there.
  found = 0;
  EXPECT_TRUE(list.RemoveFound(0, found));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(list.Count(), 0);
}

// After a deletion the viewer shows the row that moved into the deleted
// one's place, the new last row when the last went, nothing when none is left.
TEST(ResultList, RowInPlaceOfARemovedOne) {
  const struct {
    int removed, count, row;
  } cases[] = {{0, 3, 0}, {1, 3, 1}, {3, 3, 2}, {2, 2, 1}, {0, 0, -1}, {5, 1, 0}};
  // The cases agree with min(removed, count - 1), and -1 when count is 0: removing index 3 of 3
  // leaves 2, and removing 5 with 1 left gives 0.
  for (const auto& c : cases) EXPECT_EQ(RowInPlaceOf(c.removed, c.count), c.row) << c.removed << " of " << c.count;
}

}  // namespace
}  // namespace mainwindow

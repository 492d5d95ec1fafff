// List files: the lines written, the rules of reading them back, and damaged
// or foreign files.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/temp_dir.h"
#include "mainwindow/list_file.h"
#include "tests/support/cp1251.h"
#include "text/path_text.h"

namespace mainwindow {
namespace {

std::vector<ResultRow> SampleRows() {
#ifdef _WIN32
  const std::string arc = "C:\\arc\\", plain = "C:\\docs\\";
#else
  const std::string arc = "/arc/", plain = "/docs/";
#endif
  ResultRow a;
  a.Caption = "docs.zip <\\texts\\a.txt>";
  a.SizeText = "1,50 KB";
  a.DateText = "01.02.2024 9:05:00";
  a.FolderText = arc;
  a.NoteText = "Windows-1251";
  ResultRow b;
  b.Caption = "deep.zip <\\inner\\b.zip\\\\c.txt>";
  b.SizeText = "0,01 KB";
  b.DateText = "02.02.2024 10:00:00";
  b.FolderText = arc;
  b.NoteText = "Unicode";
  ResultRow c;
  c.Caption = "plain.txt";
  c.SizeText = "12,00 KB";
  c.DateText = "03.02.2024 11:00:00";
  c.FolderText = plain;
  c.NoteText = "Default";
  return {a, b, c};
}

TEST(ListFileWrite, ShortAndDetailedItemLines) {
  ResultRow row = SampleRows()[0];
  row.FolderText = "C:\\arc\\";
  EXPECT_EQ(ItemLine(row, false), "C:\\arc\\docs.zip");
  EXPECT_EQ(ItemLine(row, true), "C:\\arc\\docs.zip <\\texts\\a.txt>\t1,50 KB\t01.02.2024 9:05:00\tWindows-1251");
  std::string file = BuildListFile("q", {row}, false, "04.02.2024 8:00:00");
  EXPECT_EQ(file, "q\r\n\r\nSTART:\r\nC:\\arc\\docs.zip\r\nEND.\r\n\r\n04.02.2024 8:00:00\r\n");
}

TEST(ListFileRoundTrip, DetailedFormKeepsEveryRowWhole) {
  std::vector<ResultRow> rows = SampleRows();
  LoadedList loaded;
  ASSERT_TRUE(ParseListFile(BuildListFile("кот+пёс", rows, true, "now"), loaded));
  EXPECT_EQ(loaded.query, "кот+пёс");
  EXPECT_EQ(loaded.rows, rows);
}

// Rows hold paths; the file is Windows-1251 while every name fits (the bytes
// of old versions), UTF-8 behind a byte order mark once one does not.
TEST(ListFileEncoding, CyrillicNamesKeepTheOldBytesOthersMakeTheFileUtf8) {
#ifdef _WIN32
  const std::string folder = W("C:\\Документы\\");
#else
  const std::string folder = W("/Документы/");
#endif
  ResultRow row;
  row.FolderText = text::PathFromText(folder);
  row.Caption = text::PathFromText(W("отчёт.txt"));
  row.SizeText = W("1,50 КБ");
  const std::string cyrillic = BuildListFile("кот", {row}, true, "now");
  EXPECT_EQ(cyrillic, W("кот\r\n\r\nSTART:\r\n") + folder + W("отчёт.txt\t1,50 КБ\t\t\r\nEND.\r\n\r\nnow\r\n"));
  LoadedList loaded;
  ASSERT_TRUE(ParseListFile(cyrillic, loaded));
  ASSERT_EQ(loaded.rows.size(), 1u);
  EXPECT_EQ(loaded.rows[0].FolderText, row.FolderText);
  EXPECT_EQ(loaded.rows[0].Caption, row.Caption);
  EXPECT_EQ(loaded.query, "кот");

  // A query with a letter Windows-1251 lacks makes the file UTF-8 too.
  const std::string kazakh = BuildListFile("Қазақ+кот", {row}, true, "now");
  ASSERT_EQ(kazakh.substr(0, 3), "\xEF\xBB\xBF");
  ASSERT_TRUE(ParseListFile(kazakh, loaded));
  EXPECT_EQ(loaded.query, "Қазақ+кот");
  ASSERT_EQ(loaded.rows.size(), 1u);
  EXPECT_EQ(loaded.rows[0].Caption, row.Caption);

  // é, Қ, ї, a CJK letter and an emoji: of these Windows-1251 holds only ї.
  ResultRow other = row;
  other.Caption = text::PathFromText(W("кот_")) + "caf\xC3\xA9_\xD2\x9A_\xD1\x97_\xE4\xB8\xAD_\xF0\x9F\x98\x80.txt";
  if (text::PathFitsText(other.Caption)) GTEST_SKIP() << "paths are Windows-1251 text in this build";
  const std::string mixed = BuildListFile("кот", {row, other}, true, "now");
  ASSERT_EQ(mixed.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(mixed.substr(3, 8), "\xD0\xBA\xD0\xBE\xD1\x82\r\n");  // the query, in UTF-8
  ASSERT_TRUE(ParseListFile(mixed, loaded));
  EXPECT_EQ(loaded.query, "кот");
  ASSERT_EQ(loaded.rows.size(), 2u);
  EXPECT_EQ(loaded.rows[0].Caption, row.Caption);
  EXPECT_EQ(loaded.rows[0].SizeText, W("1,50 КБ"));
  EXPECT_EQ(loaded.rows[1].Caption, other.Caption);
  EXPECT_EQ(loaded.rows[1].FolderText, row.FolderText);
  // The mark split across two pieces is still the mark.
  ListFileParser parser;
  parser.Feed(mixed.data(), 1);
  parser.Feed(mixed.data() + 1, mixed.size() - 1);
  LoadedList pieces;
  ASSERT_TRUE(parser.Finish(pieces));
  EXPECT_EQ(pieces.rows, loaded.rows);
}

TEST(ListFileRoundTrip, ShortFormGivesBareNames) {
  LoadedList loaded;
  ASSERT_TRUE(ParseListFile(BuildListFile("q", SampleRows(), false, "now"), loaded));
  ASSERT_EQ(loaded.rows.size(), 3u);
  EXPECT_EQ(loaded.rows[0].Caption, "docs.zip");
  EXPECT_EQ(loaded.rows[0].SizeText, "");
  EXPECT_EQ(loaded.rows[2].Caption, "plain.txt");
  EXPECT_EQ(loaded.rows[2].FolderText, SampleRows()[2].FolderText);
  EXPECT_EQ(loaded.rows[2].NoteText, "");
}

// A row stands for a file: a path listed twice loads once, in its first
// place, so stepping through the rows never meets the same path again.
TEST(ListFileRead, APathListedTwiceLoadsOnce) {
  LoadedList loaded;
  ASSERT_TRUE(ParseListFile("START:\n/a/x.txt\n/a/x.txt\t1,00 KB\n/b/x.txt\n/a/y.txt\n/a/x.txt\nEND.\n", loaded));
  std::vector<std::string> paths;
  for (const ResultRow& r : loaded.rows) paths.push_back(RowPath(r));
  EXPECT_EQ(paths, (std::vector<std::string>{"/a/x.txt", "/b/x.txt", "/a/y.txt"}));
  EXPECT_EQ(loaded.rows[0].SizeText, "");  // the first line's row is the one kept
  // Two members of one archive are one archive in the short form.
  std::vector<ResultRow> rows = SampleRows();
  rows.insert(rows.begin() + 1, rows[0]);
  rows[1].Caption = "docs.zip <\\texts\\other.txt>";
  ASSERT_TRUE(ParseListFile(BuildListFile("q", rows, false, "now"), loaded));
  ASSERT_EQ(loaded.rows.size(), 3u);
  EXPECT_EQ(loaded.rows[0].Caption, "docs.zip");
  EXPECT_EQ(loaded.rows[1].Caption, "deep.zip");
  // The detailed form keeps both members: their paths differ.
  ASSERT_TRUE(ParseListFile(BuildListFile("q", rows, true, "now"), loaded));
  EXPECT_EQ(loaded.rows.size(), 4u);
}

// The list dialogs start where the last list went, else in Documents.
TEST(ListFileDialogs, StartInTheLastListFolderElseDocuments) {
  auto exists = [](const std::string& folder) { return folder == "C:\\Lists\\"; };
  EXPECT_EQ(ListDialogFolder("C:\\Lists\\", "C:\\Docs\\", exists), "C:\\Lists\\");
  EXPECT_EQ(ListDialogFolder("C:\\Gone\\", "C:\\Docs\\", exists), "C:\\Docs\\");
  EXPECT_EQ(ListDialogFolder("", "C:\\Docs\\", exists), "C:\\Docs\\");
}

TEST(ListFileRead, MarkersDecideWhatIsLoaded) {
  struct Case {
    const char* text;
    bool loads;
    const char* query;
    std::vector<std::string> captions;
  } cases[] = {
      {"q\r\n\r\nSTART:\r\n/a/x.txt\r\nEND.\r\n", true, "q", {"x.txt"}},
      {"START:\n/a/x.txt\nEND.\n", true, "", {"x.txt"}},            // no query line
      {"q\r\rSTART:\r/a/x.txt\rEND.\r", true, "q", {"x.txt"}},        // CR line ends
      {"q\n\nSTART:\nSTART:\n/a/y\nEND.\nafter\n", true, "q", {"START:", "y"}},
      {"q\n\nSTART:\nEND.\n", true, "q", {}},                       // empty body
      {"q\n\nSTART:\n/a/x.txt\n", false, "", {}},                   // no END.
      {"END.\nSTART:\n/a/x\nEND.\n", true, "", {}},                 // END. first: no items
      {"", false, "", {}},
      {"\x01\xff garbage\n\n", false, "", {}},
  };
  for (const Case& c : cases) {
    LoadedList loaded;
    ASSERT_EQ(ParseListFile(c.text, loaded), c.loads) << c.text;
    if (!c.loads) continue;
    EXPECT_EQ(loaded.query, c.query) << c.text;
    std::vector<std::string> captions;
    for (const ResultRow& r : loaded.rows) captions.push_back(r.Caption);
    EXPECT_EQ(captions, c.captions) << c.text;
  }
}

TEST(ListFileRead, QueryComesBackOnlyWhenStartIsOnLineThreeOrLater) {
  LoadedList loaded;
  ASSERT_TRUE(ParseListFile("my query\r\n\r\nSTART:\r\nEND.\r\n", loaded));
  EXPECT_EQ(loaded.query, "my query");
  ASSERT_TRUE(ParseListFile("my query\r\nSTART:\r\nEND.\r\n", loaded));
  EXPECT_EQ(loaded.query, "");
}

TEST(ListFileRead, LinesWithTooFewTabsLoadWhatTheyHave) {
  ResultRow one = RowFromItemLine("/a/x.txt\t1,00 KB");
  EXPECT_EQ(one.Caption, "x.txt");
  EXPECT_EQ(one.SizeText, "1,00 KB");
  EXPECT_EQ(one.DateText, "");
  ResultRow two = RowFromItemLine("/a/x.txt\t1,00 KB\tdate");
  EXPECT_EQ(two.DateText, "date");
  EXPECT_EQ(two.NoteText, "");
  ResultRow extra = RowFromItemLine("/a/x.txt\ts\td\tnote\twith tab");
  EXPECT_EQ(extra.NoteText, "note\twith tab");
  ResultRow broken = RowFromItemLine("/a/x <unclosed");  // "<" without ">"
  EXPECT_EQ(broken.Caption, "x <unclosed");
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// A list line is a path with a few fields: a longer line is skipped whole,
// wherever it stands (the query line too), and the file is read in pieces
// (a CR LF split between two pieces is one line end).
TEST(ListFileRead, OverlongLinesAreSkipped) {
  const std::string longest(kListLineMax, 'x'), overlong(kListLineMax + 1, 'y');
  struct Case {
    const char* what;
    std::string text;
    const char* query;
    std::vector<std::string> captions;
  } cases[] = {
      {"an overlong row between two", "q\r\n\r\nSTART:\r\n/a/one\r\n/a/" + overlong + "\r\n/a/two\r\nEND.\r\n", "q",
       {"one", "two"}},
      {"a row as long as allowed", "q\n\nSTART:\n" + longest + "\nEND.\n", "q", {longest}},
      {"an overlong query line", overlong + "\n\nSTART:\n/a/one\nEND.\n", "", {"one"}},
      {"an overlong last line without its end", "q\n\nSTART:\n/a/one\nEND.\n" + overlong, "q", {"one"}},
      {"many overlong lines", "q\n\nSTART:\n" + overlong + "\r" + overlong + "\n/a/one\nEND.\n", "q", {"one"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedList parsed, read;
    ASSERT_TRUE(ParseListFile(c.text, parsed));
    ASSERT_TRUE(ReadListFile(dir.Write("x.lst", c.text), read));
    for (const LoadedList* l : {&parsed, &read}) {
      EXPECT_EQ(l->query, c.query);
      std::vector<std::string> captions;
      for (const ResultRow& r : l->rows) captions.push_back(r.Caption);
      EXPECT_EQ(captions, c.captions);
    }
  }
}

TEST(ListFileRead, PiecesGiveWhatTheWholeTextGives) {
  // Line ends of every kind on both sides of every piece boundary.
  const std::string text = "q\r\n\rSTART:\r\n/a/one\r/a/two\n\n/a/three\r\nEND.\r\n\r\nsaved\r";
  LoadedList whole;
  ASSERT_TRUE(ParseListFile(text, whole));
  ASSERT_EQ(whole.rows.size(), 4u);  // one, two, the empty line, three
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    ListFileParser parser;
    for (std::size_t at = 0; at < text.size(); at += piece)
      parser.Feed(text.data() + at, std::min(piece, text.size() - at));
    LoadedList got;
    ASSERT_TRUE(parser.Finish(got)) << piece;
    EXPECT_EQ(got.query, whole.query) << piece;
    EXPECT_EQ(got.rows, whole.rows) << piece;
  }
  // Through a file, a CR LF split by the reader's 64 KiB pieces.
  std::string big = "START:\r\n";
  std::size_t rows = 0;
  for (; big.size() + 3 + 100 < 65535; ++rows) big += "/a/x" + std::to_string(rows) + "\r\n";  // each path once
  big += "/a/" + std::string(65535 - big.size() - 3, 'f') + "\r\n/a/after\r\nEND.\r\n";
  ASSERT_EQ(big[65535], '\r');
  ASSERT_EQ(big[65536], '\n');
  TempDir dir;
  LoadedList read;
  ASSERT_TRUE(ReadListFile(dir.Write("big.lst", big), read));
  ASSERT_EQ(read.rows.size(), rows + 2);
  EXPECT_EQ(read.rows.back().Caption, "after");
  EXPECT_FALSE(ReadListFile(dir.Join("missing.lst"), read));
}

}  // namespace
}  // namespace mainwindow

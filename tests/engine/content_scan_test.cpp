#include <gtest/gtest.h>

#include "engine/messages.h"
#include "engine/search_engine.h"
#include "tests/support/cp1251.h"
#include "tests/support/host_path.h"
#include "tests/support/temp_dir.h"
#include "text/codepages.h"

using namespace engine;

namespace {

struct RecordingHost : SearchHost {
  std::vector<ResultItem> rows;
  int shown_first = 0;
  void AddResultRow(const ResultItem& item) override { rows.push_back(item); }
  void ShowFirstResult() override { ++shown_first; }
};

struct Scan {
  RecordingHost host;
  SearchEngine engine{host};

  explicit Scan(const std::string& query, CodePageChoice pages = CodePageChoice{true, true, true, true, true}) {
    engine.Request.Query = query;
    engine.Request.Pages = pages;
  }
  // The note of the file's match, "" when it is not reported.
  std::string Run(const std::string& path) {
    EXPECT_TRUE(engine.PreparePatterns());
    std::size_t before = host.rows.size();
    engine.CurrentFile = path;
    engine.ScanFile(path, static_cast<std::int64_t>(std::filesystem::file_size(host_path::FromNarrow(path))));
    return host.rows.size() > before ? host.rows.back().NoteText : "";
  }
};

}  // namespace

TEST(ScanFile, ReportsTheEncodingOfTheMatch) {
  TempDir dir;
  std::string oem = dir.Write("oem.txt", "x " + text::Recode(W("Жил-был КОТ"), text::ToEncodingTable(text::CodePage::Oem866)));
  std::string uni = dir.Write("uni.txt", "\xFF\xFE" + Utf16(W("Жил-был кот")));
  std::string ascii = dir.Write("ascii.txt", "plain abc text");

  Scan cyr("кот", CodePageChoice{true, true, false, false, false});
  EXPECT_EQ(cyr.Run(oem), "OEM 866");
  EXPECT_EQ(cyr.Run(uni), "");
  Scan sensitive("кот", CodePageChoice{true, true, false, false, false});
  sensitive.engine.Request.CaseSensitive = true;
  EXPECT_EQ(sensitive.Run(oem), "");

  Scan abc("abc");
  EXPECT_EQ(abc.Run(ascii), "Default");
  EXPECT_EQ(abc.Run(dir.Write("abc16.txt", Utf16("ABC"))), "Unicode");
  EXPECT_EQ(Scan("кот").Run(uni), "Unicode");

  ASSERT_EQ(abc.host.rows.size(), 2u);
  EXPECT_EQ(abc.host.rows[0].Caption, "ascii.txt");
  EXPECT_EQ(abc.host.rows[0].FullPath, ascii);
  EXPECT_EQ(abc.engine.FilesFound, 2);
  EXPECT_EQ(abc.host.shown_first, 1);  // only the first result is shown at once
}

TEST(ScanFile, MatchAcrossChunkBoundaryAndLinesInOneChunk) {
  TempDir dir;
  std::string across(65536 + 100, '.');
  across.replace(65536 - 3, 6, "needle");
  EXPECT_EQ(Scan("needle").Run(dir.Write("across.txt", across)), "Default");
  // A UTF-8 word whose letter is cut by the chunk's edge, with a "?" for a
  // four-byte letter: the overlap counts UTF-8's longer patterns.
  for (std::size_t cut : {1u, 3u, 7u, 10u}) {
    std::string utf8(65536 + 100, '.');
    const std::string word = "Привет 😀 мир";
    utf8.replace(65536 - cut, word.size(), word);
    EXPECT_EQ(Scan("привет ? МИР").Run(dir.Write("utf8.txt", utf8)), "UTF-8") << cut;
  }

  // Both terms must lie within one 64 KiB window.
  std::string far(200000, '.');
  far.replace(10, 3, "cat");
  far.replace(190000, 3, "dog");
  EXPECT_EQ(Scan("cat+dog").Run(dir.Write("far.txt", far)), "");
  far.replace(150000, 3, "cat");  // the third chunk holds both
  EXPECT_EQ(Scan("cat+dog").Run(dir.Write("near.txt", far)), "Default");
}

TEST(ScanFile, NotLineSeenOnlyBeforeTheMatchIsDecided) {
  TempDir dir;
  std::string early(150000, '.');
  early.replace(100, 3, "dog");
  early.replace(100000, 3, "cat");
  EXPECT_EQ(Scan("cat-dog").Run(dir.Write("early.txt", early)), "");
  std::string late(150000, '.');
  late.replace(100, 3, "cat");
  late.replace(140000, 3, "dog");
  EXPECT_EQ(Scan("cat-dog").Run(dir.Write("late.txt", late)), "Default");
}

TEST(ScanFile, TextOnlyRejectsZeroBytesBeforeTheMatch) {
  TempDir dir;
  std::string path = dir.Write("bin.dat", std::string("MZ\0\0 text with needle", 22));
  Scan on("needle");
  on.engine.Request.TextOnly = true;
  EXPECT_EQ(on.Run(path), "");
  EXPECT_EQ(Scan("needle").Run(path), "Default");
}

TEST(ScanFile, RtfFilesGoThroughTheirText) {
  TempDir dir;
  std::string rtf = dir.Write("doc.rtf", "{\\Rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Hello \\'ea\\'ee\\'f2\\par}");
  Scan off("кот");
  EXPECT_EQ(off.Run(rtf), "");  // RTF search off: never reported
  // '{\Rtf1' is an RTF signature for the scan, but the text extraction wants
  // '{\rtf1' exactly and searches such a file as it is.
  Scan on("ansi");
  on.engine.Request.Rtf = true;
  EXPECT_EQ(on.Run(rtf), "Default");

  std::string real = dir.Write("real.rtf", "{\\rtf1\\ansi\\pard Hello \\'ca\\'ee\\'f2\\par}");
  Scan cyr("кот+hello");
  cyr.engine.Request.Rtf = true;
  EXPECT_EQ(cyr.Run(real), "Windows-1251");
  Scan markup("ansi");
  markup.engine.Request.Rtf = true;
  EXPECT_EQ(markup.Run(real), "");  // markup is not text
  Scan or_line("zebra,hello-world");
  or_line.engine.Request.Rtf = true;
  EXPECT_EQ(or_line.Run(real), "Default");

  // Ten bytes are too few for the signature test: scanned as plain bytes.
  EXPECT_EQ(Scan("rtf1").Run(dir.Write("short.rtf", "{\\rtf1\\ab}")), "Default");
}

TEST(ScanFile, UnreadableAndShrunkFilesAreRecorded) {
  TempDir dir;
  Scan scan("needle");
  ASSERT_TRUE(scan.engine.PreparePatterns());
  std::string missing = dir.Join("missing.txt");
  scan.engine.ScanFile(missing, 100);
  std::string shrunk = dir.Write("shrunk.txt", "needle");
  scan.engine.ScanFile(shrunk, 100000);  // listed larger than it is now
  std::vector<std::string> expected = {msg::OpenForSearch(), missing, "", msg::OpenForSearch(), shrunk, ""};
  EXPECT_EQ(scan.engine.ErrorList, expected);
  EXPECT_TRUE(scan.host.rows.empty());
  // A file that grew is read up to its listed size only.
  std::string grown = dir.Write("grown.txt", "abc needle");
  scan.engine.CurrentFile = grown;
  scan.engine.ScanFile(grown, 4);
  EXPECT_TRUE(scan.host.rows.empty());
}

TEST(ScanFile, LongPatternsNeverStallTheChunkLoop) {
  TempDir dir;
  std::string big(300000, 'z');
  std::string path = dir.Write("zzz.txt", big);
  EXPECT_EQ(Scan(std::string(40000, 'z')).Run(path), "Default");
  EXPECT_EQ(Scan(std::string(40000, 'z') + "q").Run(path), "");
}

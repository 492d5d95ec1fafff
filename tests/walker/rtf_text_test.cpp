// RTF text extraction: the worked examples as a table, and RTF files found
// through their text during a walk.
#include <gtest/gtest.h>

#include "engine/messages.h"
#include "engine/rtf_text.h"
#include "tests/support/cp1251.h"
#include "tests/walker/walker_support.h"

namespace {

struct RtfCase {
  const char* name;
  std::string source;
  std::string text;
};

TEST(RtfToText, WorkedExamples) {
  const std::string doc = "{\\rtf1";
  const RtfCase cases[] = {
      {"paragraph", "{\\rtf1 Hello\\par}", "Hello\r\n"},
      {"pard and plain", doc + "\\pard\\plain Text\\par\\b}", "Text\r\n"},
      {"hex escapes", doc + "\\'e0\\'e1}", W("аб")},
      {"upper-case hex", doc + "\\'C0\\'c0}", W("АА")},
      {"hex escape followed by text", doc + "\\'e0bc}", W("а") + "bc"},
      {"font table", doc + "{\\fonttbl{\\f0 Arial;}}}", ""},
      {"blank after a group is lost", doc + "{\\b bold} normal\\par}", "boldnormal\r\n"},
      {"par then text", doc + "\\par Next\\b}", "\r\n Next"},
      {"par, line break, text", doc + "\\par\r\nNext}", "\r\nNext"},
      // A line break right after a group is no part of the text, and what
      // follows it is text even when it starts with "par".
      {"line break after a group, then text", doc + "{\\b bold}\r\nparts of it\\par}", "boldparts of it\r\n"},
      {"line break after a group, one word", doc + "{\\b bold}\r\nparts\\par}", "boldparts\r\n"},
      {"line break before a group", doc + "\\b0\r\n{\\i x}}", "x"},
      {"field instruction with text", doc + "{\\*\\fldinst SEQ table;}}", ""},
      {"sequence field", doc + "\\SEQ num MERGEFORMAT\\par}", "\r\n\r\n"},
      // What is glued to a brace is text: no control word starts there.
      {"text glued to a closing brace", doc + "{\\b Hello}world and more\\par}", "Helloworld and more\r\n"},
      {"word split by a group", doc + "{\\b " + W("сам") + "}" + W("овар") + "\\par}", W("самовар") + "\r\n"},
      {"escapes split by a group", doc + "{\\b \\'f1\\'e0\\'ec}\\'ee\\'e2\\'e0\\'f0\\par}", W("самовар") + "\r\n"},
      {"escape after an opening brace", doc + "{\\'e0}}", W("а")},
      {"text starting with par after a group", doc + "{\\b x}parts\\par}", "xparts\r\n"},
      {"word still open at the end is dropped", doc + " tail", ""},
      {"upper-case signature is not RTF", "{\\RTF1 Hello\\par}", "{\\RTF1 Hello\\par}"},
      {"plain text stays", "just text", "just text"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::RtfToText(c.source), c.text) << c.name;
}

TEST(RtfToText, HexValue) {
  const std::pair<const char*, int> cases[] = {
      {"e0", 0xE0}, {"C0", 0xC0}, {"c0", 0xC0}, {"ff", 255}, {"0", 0}, {"1A", 26}, {"abc", 0xABC}, {"", 0},
  };
  for (const auto& [digits, value] : cases) EXPECT_EQ(engine::HexValue(digits), value) << digits;
}

TEST(RtfToText, TextLinesNormaliseLineBreaks) {
  std::string text;
  engine::TextLinesOf("a\nb\rc\r\nd", text);
  EXPECT_EQ(text, "a\r\nb\r\nc\r\nd\r\n");
}

// Read in pieces, the text comes out as from the whole, wherever the pieces
// are cut (a CR LF split between two pieces included).
TEST(RtfToText, TextLinesInPiecesMatchTheWhole) {
  const std::string raw = "a\nb\rc\r\nd\r\r\n\ne\r";
  std::string whole;
  engine::TextLinesOf(raw, whole);
  for (std::size_t piece = 1; piece <= raw.size(); ++piece) {
    SCOPED_TRACE(piece);
    std::string text;
    bool after_cr = false;
    for (std::size_t at = 0; at < raw.size(); at += piece)
      engine::AppendTextLines(std::string_view(raw).substr(at, piece), after_cr, text);
    engine::EndTextLines(text);
    EXPECT_EQ(text, whole);
  }
  std::string last_line_open;
  bool after_cr = false;
  engine::AppendTextLines("x\ry", after_cr, last_line_open);
  engine::EndTextLines(last_line_open);
  EXPECT_EQ(last_line_open, "x\r\ny\r\n");
}

class RtfWalk : public ::testing::Test, protected walker_test::TreeSearch {
 protected:
  void SetUp() override {
    engine.Request.Query = "кот";
    // The hex escapes of "Кот" (Windows-1251 CA EE F2), plain ASCII otherwise.
    tree.Write("doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\'ca\\'ee\\'f2 says hi\\par}");
  }
};

TEST_F(RtfWalk, FoundThroughItsTextWhenRtfIsOn) {
  engine.Request.Rtf = true;
  ASSERT_TRUE(engine.bFindClick());
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0].Caption, "doc.rtf");
  EXPECT_EQ(host.rows[0].NoteText, "Windows-1251");
  EXPECT_EQ(engine.FilesExamined, 1);
}

TEST_F(RtfWalk, NeverReportedWhenRtfIsOff) {
  engine.Request.Rtf = false;
  engine.Request.Query = "says";  // in the markup as plain bytes too
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_TRUE(host.rows.empty());
  EXPECT_EQ(engine.FilesExamined, 1);
}

TEST_F(RtfWalk, UnreadableRtfIsListed) {
  engine.Request.Rtf = true;
  EXPECT_EQ(engine.LoadRtfText(tree.Path("missing.rtf")), "");
  auto records = walker_test::ErrorRecords(engine);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, W("Открытие RTF-файла:"));
  EXPECT_EQ(records[0].second, tree.Path("missing.rtf"));
}

}  // namespace

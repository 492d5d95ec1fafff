/*
 * Checks HtmlToText by comparing whole output strings, then HtmlDeclaredCodePage and the UTF-8
 * switch for numeric entities. A table of small pages feeds one parameterized test, and separate
 * tests give oversized, unclosed and binary input to check that conversion ends and keeps its line
 * ends. Every expected text ends in CR LF, even for empty input.
 */
#include "mainwindow/html_to_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/cp1251.h"

using mainwindow::HtmlToText;

namespace {

// One table row; its name becomes the generated test's suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P, so each name must be unique and made only of letters, digits and
// underscores.
struct HtmlCase {
  const char* name;
  std::string source;
  std::string expected;  // exact, CR LF after every line, the final blank kept
};

class HtmlCases : public testing::TestWithParam<HtmlCase> {};

// The whole string is compared, so a missing trailing blank or a lost CR LF fails the case as
// surely as wrong text.
TEST_P(HtmlCases, ConvertsExactly) { EXPECT_EQ(HtmlToText(GetParam().source), GetParam().expected); }

// Each source aims at one rule. For example, "a<br>b" gives "a\r\nb \r\n" but "a<br/>b" gives "ab
// \r\n", so only the bare tag breaks the line. Likewise "&#65;" becomes "A" while the four-digit
// "&#1025;x" stays as text and loses its ";".
const HtmlCase kCases[] = {
    {"PageKeepsBodyOnly",
     "<html><head><title>T</title></head><body><p>Hello <b>world</b></p></body></html>",
     "\r\nHello world\r\n\r\n"},
    {"BreakTag", "a<br>b", "a\r\nb \r\n"},
    {"SelfClosingBreakIsNotBr", "a<br/>b", "ab \r\n"},
    {"ListItems", "<ul><li>one<li>two</ul>", "\r\n\t- one\r\n\t- two\r\n\r\n"},
    {"TableCells", "<td>x</td><td>y</td>", "\tx\ty \r\n"},
    {"TableRowWithAttributes", "a<tr class=x>b<td align=left>c", "a\r\nb\tc \r\n"},
    {"NamedEntities", "&lt;p&gt; &amp; &quot;", "<p> & \" \r\n"},
    {"UnknownEntityGivesNothing", "a&copy;b", "ab \r\n"},
    {"NumericEntity", "&#65;", "A \r\n"},
    {"NumericEntityBlanksAndWrap", "&# 66;&#321;", "BA \r\n"},
    {"NumericEntityWithoutNumber", "x&#;y", "xy \r\n"},
    {"EntitiesIgnoreCase", "&Lt;&NbSp;&gT;", "< > \r\n"},
    {"CommentDropped", "<!-- hidden --> shown", " shown \r\n"},
    {"CommentTagDropped", "a<comment>b</comment>c", "ac \r\n"},
    {"ScriptDropped", "<script type=\"x\">var a;</script>ok", "ok \r\n"},
    {"StyleAndSelectDropped", "<style>p{}</style>a<select><option>o</select>b", "ab \r\n"},
    {"ScriptInsideCommentStaysComment", "<!-- <script> -->x", "x \r\n"},
    {"PreKeepsLayoutAndAmpersand", "<pre>a\r\n\tb  c &amp;</pre>", "a\r\n\tb  c &amp; \r\n"},
    {"FiveEmptyParagraphsLeaveOneBlankLine", "a<p></p><p></p><p></p><p></p><p></p>b", "a\r\n\r\nb \r\n"},
    {"SingleCharacterAfterBlankLineKept", "a<p>x", "a\r\n\r\nx \r\n"},
    {"LineBreakBetweenWordsIsASpace", "one\r\ntwo", "one two \r\n"},
    {"RunsOfSpacesShrink", "a    b", "a b \r\n"},
    {"HeadingsAndRules", "<h1>T</h1>x<hr size=1>y", "\r\nT\r\n\r\nx\r\n\r\ny \r\n"},
    {"BodyWithAttributesDropsHead", "junk<body bgcolor=white>text", "text \r\n"},
    {"GreaterThanOutsideTagIsDropped", "a > b", "a  b \r\n"},
    {"CyrillicTextPasses", W("<b>Привет</b>, мир"), W("Привет, мир \r\n")},
    // An ampersand in running text is not an entity: it is kept, and the
    // character that shows it is too long for one is kept as well.
    {"LongEntityIsText", "AT&T rocks", "AT&T rocks \r\n"},
    // Too long to be decoded: the entity is shown as it stands, without the
    // ";" that ends it.
    {"LongNumericEntityIsTextWithoutItsSemicolon", "&#1025;x", "&#1025x \r\n"},
    {"LongNamedEntityIsTextWithoutItsSemicolon", "&laquo;a&raquo;", "&laquoa&raquo \r\n"},
    {"EntityOpenAtTheEndIsText", "fish & ch", "fish & ch \r\n"},
    // A NUL from an entity would cut the memo's text short.
    {"ControlByteEntityIsBlank", "a&#0;b&#7;c&#9;d", "a b c\td \r\n"},
    {"Empty", "", " \r\n"},
};

INSTANTIATE_TEST_SUITE_P(Html, HtmlCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HtmlCase>& p) { return p.param.name; });

// The attribute's quote is never closed, so everything from "<" on is dropped, "after" included.
// The 4 MB of input checks that this ends without hanging.
TEST(HtmlToTextBadInput, UnclosedTagSwallowsTheRestWithoutHanging) {
  std::string source = "before<a href=\"";
  source.append(4 * 1024 * 1024, 'x');  // a 4 MB attribute
  source += "after";
  EXPECT_EQ(HtmlToText(source), "before \r\n");
}

// The 1 MB attribute does close, so the line break that <p> gives and the text after ">" both come
// back.
TEST(HtmlToTextBadInput, HugeAttributeThenCloseKeepsFollowingText) {
  std::string source = "<p title=\"" + std::string(1 << 20, 'y') + "\">text";
  EXPECT_EQ(HtmlToText(source), "\r\ntext \r\n");
}

TEST(HtmlToTextBadInput, UnclosedCommentAndScriptHideTheRest) {
  EXPECT_EQ(HtmlToText("a<!-- never closed <p>b"), "a \r\n");
  // "</scrip>" is not the closing tag, so the script hides "c" as well.
  EXPECT_EQ(HtmlToText("a<script>b</scrip>c"), "a \r\n");
}

// 7919 is odd, so i*7919 taken modulo 256 passes through all 256 byte values in every 256 steps,
// NUL among them. The output must still end in CR LF and hold no NUL.
TEST(HtmlToTextBadInput, BinaryBytesNeverBreakTheLines) {
  std::string binary;
  for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const std::string text = HtmlToText(binary);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

}  // namespace

namespace {

using controls::ViewCodePage;

// Each source pairs with the code page it declares, or with nullopt when no declaration is
// recognised.
TEST(HtmlCharset, DeclarationsThePageMakes) {
  const struct {
    const char* source;
    std::optional<ViewCodePage> page;
  } cases[] = {
      {"<html><head><meta charset=\"utf-8\">", ViewCodePage::Utf8},
      {"<META CHARSET=UTF-8>", ViewCodePage::Utf8},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">", ViewCodePage::Windows1251},
      {"<meta content='text/html;charset=KOI8-R' http-equiv='content-type'>", ViewCodePage::Koi8r},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><html>", ViewCodePage::Iso88595},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding='ibm866'?>", ViewCodePage::Oem866},
      {"<meta charset=\"cp866\">", ViewCodePage::Oem866},
      {"<meta charset=\"big5\">", std::nullopt},           // a charset this viewer does not know
      {"<p>charset=utf-8 in the text</p>", std::nullopt},  // only inside a <meta> tag
      {"<html><body>no declaration</body></html>", std::nullopt},
      {"<meta charset=", std::nullopt},
  };
  // An unknown charset or a bare "charset=" gives nullopt, the same as a page with no declaration.
  for (const auto& c : cases) EXPECT_EQ(mainwindow::HtmlDeclaredCodePage(c.source), c.page) << c.source;
  // Only the page's beginning is looked at.
  EXPECT_FALSE(mainwindow::HtmlDeclaredCodePage(std::string(mainwindow::kCharsetLookLimit, ' ') + "<meta charset=utf-8>"));
}

// The second argument marks the page as UTF-8. With it, "&#233;" becomes the two bytes C3 A9;
// without it, the single byte E9. Four digits stay text either way.
TEST(HtmlCharset, NumericEntitiesOfAUtf8PageAreCharacters) {
  EXPECT_EQ(HtmlToText("&#233;&#1025;", true), "\xC3\xA9&#1025 \r\n");  // four digits stay text, as before
  EXPECT_EQ(HtmlToText("&#233;", false), "\xE9 \r\n");
  EXPECT_EQ(HtmlToText("&#65;", true), "A \r\n");
}

}  // namespace

/*
 * Tests for choosing how a viewed file is shown: its format from the first bytes read and its
 * path, the extension of a path, menu item names and status panel texts, the code page guesser
 * codir, and the code page picked for the text and hex views. Detection runs as one parameterised
 * test over a table of cases, each named in the test output. The codir cases cover Russian text
 * recoded into each single-byte page, tied counts, the counting cap, and when UTF-8 is accepted.
 * The code page choice cases show which notes force a page, which keep the ticked one and which
 * call for a guess.
 */
#include "mainwindow/view_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/cp1251.h"
#include "text/codepages.h"

using namespace mainwindow;

namespace {

// One detection case; name becomes the suffix of the generated test name, so gtest needs it to
// hold only letters, digits and underscores, and to differ from every other name in the table.
struct DetectCase {
  const char* name;
  std::string head;
  std::string path;
  ViewFormat expected;
};

class DetectCases : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectCases, ChoosesFormat) {
  EXPECT_EQ(DetectFormat(GetParam().head, GetParam().path), GetParam().expected);
}

// Read together, these rows show the order of the checks. A tag counts only at the very start: "
// <html>" in a.txt stays Text but is Html in a.htm. An .eml file starting with <HTML> is Html, not
// EMail. A .htm file is still Text when it is empty or starts with CR. Only the part after the
// last dot counts, so a.eml.txt is Text.
const DetectCase kDetect[] = {
    {"RtfLower", "{\\rtf1\\ansi", "a.txt", ViewFormat::Rtf},
    {"RtfUpper", "{\\RTF1\\ansi", "a", ViewFormat::Rtf},
    {"RtfMixedCase", "{\\Rtf1\\ansi", "a", ViewFormat::Rtf},
    {"RtfVersion2IsNot", "{\\rtf2\\ansi", "a", ViewFormat::Text},
    {"RtfTooShort", "{\\rtf1", "a", ViewFormat::Text},
    {"HtmlTag", "<html><body>", "a.txt", ViewFormat::Html},
    {"HtmlTagAnyCase", "<HtMl>\r\n", "a", ViewFormat::Html},
    {"Script", "<script>x", "a", ViewFormat::Html},
    {"Xmlns", "<html xmlns=\"x\">", "a", ViewFormat::Html},
    {"Doctype", "<!DOCTYPE html PUBLIC", "a", ViewFormat::Html},
    {"DoctypeCutByLineBreak", "<!DOCTYPE\r\nhtml", "a", ViewFormat::Text},
    {"LeadingSpacesNeedExtension", "  <html>", "a.txt", ViewFormat::Text},
    {"LeadingSpacesWithHtm", "  <html>", "a.htm", ViewFormat::Html},
    {"HtmlExtensionAnyCase", "text", "A.HtMl", ViewFormat::Html},
    {"HtmFileStartingWithCrIsText", "\rtext", "a.htm", ViewFormat::Text},
    {"EmptyHtmFileIsText", "", "a.htm", ViewFormat::Text},
    {"EmlStartingWithHtmlIsHtml", "<HTML>", "m.eml", ViewFormat::Html},
    {"Eml", "From: x", "m.EML", ViewFormat::EMail},
    {"Nws", "Path: x", "n.nws", ViewFormat::News},
    {"ExtensionOfLastDot", "x", "a.eml.txt", ViewFormat::Text},
    {"NoExtension", "x", "README", ViewFormat::Text},
};

// The name lambda turns each row's name into the test's name, so a failing row is reported by name
// and not by its index.
INSTANTIATE_TEST_SUITE_P(Detect, DetectCases, testing::ValuesIn(kDetect),
                         [](const testing::TestParamInfo<DetectCase>& p) { return p.param.name; });

// Only the last name of the path is searched for a dot; the directory's ".htm" gives an empty
// result. The separator differs by platform, hence the two paths.
TEST(ViewFormat, ExtensionOfTheNameOnly) {
#ifdef _WIN32
  EXPECT_EQ(UpperExtension("c:\\dir.htm\\file"), "");
#else
  EXPECT_EQ(UpperExtension("/dir.htm/file"), "");
#endif
  EXPECT_EQ(UpperExtension("a.b.Htm"), ".HTM");
}

TEST(ViewFormat, ItemNamesRoundTrip) {
  // Every format, Hex included, must come back from its item name; a name that is no format item
  // gives an empty optional instead.
  for (auto f : {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News, ViewFormat::Html, ViewFormat::Rtf,
                 ViewFormat::Hex})
    EXPECT_EQ(FormatFromItemName(FormatItemName(f)), f);
  EXPECT_EQ(FormatItemName(ViewFormat::EMail), "EMail1");
  EXPECT_FALSE(FormatFromItemName("mWin1").has_value());
}

TEST(ViewFormat, PanelTexts) {
  EXPECT_EQ(FormatPanelText(ViewFormat::Text), "Text");
  EXPECT_EQ(FormatPanelText(ViewFormat::EMail), "E-Mail");
  EXPECT_EQ(FormatPanelText(ViewFormat::News), "News");
  EXPECT_EQ(FormatPanelText(ViewFormat::Html), "HTML");
  EXPECT_EQ(FormatPanelText(ViewFormat::Rtf), "RTF");
  EXPECT_EQ(FormatPanelText(ViewFormat::Hex), "HEX");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Windows1251), "WIN");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Oem866), "DOS");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Koi8r), "KOI");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Utf8), "UTF-8");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Iso88595), "ISO");
  EXPECT_EQ(CodePagePanelText(ViewCodePage::Unicode), "Unicode");
}

// Builds piece repeated times times; zero or a negative count gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// One Windows-1251 sentence is recoded through each page's table, and codir must name the page it
// was recoded into.
TEST(Codir, GuessesEachCodePageOfRussianText) {
  const std::string win = W("Около озера стояло село, а в нём жили добрые люди. Они пахали поле.");
  EXPECT_EQ(codir(win), "Windows-1251");
  EXPECT_EQ(codir(text::Recode(win, text::ToEncodingTable(text::CodePage::Oem866))), "OEM 866");
  EXPECT_EQ(codir(text::Recode(win, text::ToEncodingTable(text::CodePage::Koi8r))), "KOI8-R");
  EXPECT_EQ(codir(text::Recode(win, text::ToEncodingTable(text::CodePage::Iso88595))), "ISO 8859-5");
}

// Each Repeat call gives 100 bytes from a two-byte piece. Text with nothing to count, like plain
// ASCII or an empty string, falls back to Windows-1251.
TEST(Codir, CountsAndTies) {
  EXPECT_EQ(codir(Repeat("\xE0\xEE", 50)), "Windows-1251");
  EXPECT_EQ(codir(Repeat("\xA0\xAE", 50)), "OEM 866");
  EXPECT_EQ(codir("plain ASCII"), "Windows-1251");
  EXPECT_EQ(codir(""), "Windows-1251");
  // Equal counts keep the earlier name.
  EXPECT_EQ(codir("\xE0\xA0"), "Windows-1251");
  EXPECT_EQ(codir("\xA0\xC1"), "OEM 866");
  // Counting stops once a count passes 100: later letters change nothing.
  EXPECT_EQ(codir(Repeat("\xA0", 101) + Repeat("\xE0", 500)), "OEM 866");
}

TEST(Codir, Utf8WhenWellFormedWithLettersBeyondAscii) {
  const struct {
    std::string text;
    const char* page;
  } cases[] = {
      {"Сәлем әлем, привет мир", "UTF-8"},   // Kazakh and Russian
      {"café crème", "UTF-8"},                // accented Latin
      {"中文 text", "UTF-8"},
      {"a \xE2\x80\x94 b \xC2\xA9", "Windows-1251"},  // a dash and a sign are no letters
      {"Привет\xD0", "UTF-8"},               // a letter cut by the end of what was read
      {"ab\xE0 x", "Windows-1251"},          // a cut letter inside is malformed
      {"\xC0\xAF\xC0\xAF", "Windows-1251"},   // overlong forms are no UTF-8
      {W("Мама мыла раму"), "Windows-1251"},  // Windows-1251 Cyrillic is never valid UTF-8
  };
  // The text is printed on failure so that the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(codir(c.text), c.page) << c.text;
}

// The fourth argument is a charset declared by the file; a byte-order mark decides for UTF-8 even
// when the note is empty. For the hex view an empty note keeps the ticked page, while "Default"
// gives Windows-1251 rather than a guess.
TEST(ViewCodePageChoice, GuessesOnlyForEmptyOrDefault) {
  const std::string koi = text::Recode(W("оно и она около окна"), text::ToEncodingTable(text::CodePage::Koi8r));
  EXPECT_EQ(ChooseTextCodePage("", ViewCodePage::Oem866, koi), ViewCodePage::Koi8r);
  EXPECT_EQ(ChooseTextCodePage("Default", ViewCodePage::Oem866, koi), ViewCodePage::Koi8r);
  EXPECT_EQ(ChooseTextCodePage("ISO 8859-5", ViewCodePage::Oem866, koi), ViewCodePage::Iso88595);
  EXPECT_EQ(ChooseTextCodePage("Windows-1251", ViewCodePage::Oem866, koi), ViewCodePage::Windows1251);
  EXPECT_EQ(ChooseTextCodePage("0", ViewCodePage::Oem866, koi), ViewCodePage::Oem866);
  EXPECT_EQ(ChooseTextCodePage("Unicode", ViewCodePage::Oem866, koi), ViewCodePage::Unicode);
  EXPECT_EQ(ChooseTextCodePage("UTF-8", ViewCodePage::Oem866, koi), ViewCodePage::Utf8);
  // A declared charset decides where the page would be guessed or kept, not
  // over a name given.
  EXPECT_EQ(ChooseTextCodePage("", ViewCodePage::Oem866, koi, ViewCodePage::Utf8), ViewCodePage::Utf8);
  EXPECT_EQ(ChooseTextCodePage("0", ViewCodePage::Oem866, koi, ViewCodePage::Utf8), ViewCodePage::Utf8);
  EXPECT_EQ(ChooseTextCodePage("KOI8-R", ViewCodePage::Oem866, koi, ViewCodePage::Utf8), ViewCodePage::Koi8r);
  EXPECT_EQ(ChooseTextCodePage("", ViewCodePage::Oem866, "\xEF\xBB\xBF" "abc"), ViewCodePage::Utf8);
  EXPECT_EQ(ChooseHexCodePage("UTF-8", ViewCodePage::Koi8r), ViewCodePage::Utf8);
  EXPECT_EQ(ChooseHexCodePage("", ViewCodePage::Koi8r), ViewCodePage::Koi8r);
  EXPECT_EQ(ChooseHexCodePage("Default", ViewCodePage::Koi8r), ViewCodePage::Windows1251);
  EXPECT_EQ(ChooseHexCodePage("OEM 866", ViewCodePage::Koi8r), ViewCodePage::Oem866);
}

}  // namespace

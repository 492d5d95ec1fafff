#include "mainwindow/view_commands.h"

#include <gtest/gtest.h>

#include "text/path_text.h"

#include "tests/support/cp1251.h"

using namespace mainwindow;

namespace {

TEST(Navigation, EnablingAfterARowIsShown) {
  const NavigationState off{};
  NavigationState on{true, true, true, true};
  // First of several rows: no previous; next match keeps its state.
  NavigationState s = NavigationAfterShow(0, 5, off);
  EXPECT_FALSE(s.previous_file);
  EXPECT_FALSE(s.previous_match);
  EXPECT_TRUE(s.next_file);
  EXPECT_FALSE(s.next_match);
  EXPECT_TRUE(NavigationAfterShow(0, 5, on).next_match);
  // Middle row: all four.
  s = NavigationAfterShow(2, 5, off);
  EXPECT_TRUE(s.previous_file && s.previous_match && s.next_file && s.next_match);
  // Last row.
  s = NavigationAfterShow(4, 5, off);
  EXPECT_TRUE(s.previous_file);
  EXPECT_FALSE(s.next_file);
  EXPECT_FALSE(s.next_match);
  // The only row.
  s = NavigationAfterShow(0, 1, on);
  EXPECT_FALSE(s.previous_file || s.next_file);
  EXPECT_TRUE(s.next_match);
}

TEST(Navigation, PositioningAfterShow) {
  EXPECT_EQ(PositioningAfterShow(true, true), ShowPositioning::FirstMatch);
  EXPECT_EQ(PositioningAfterShow(false, true), ShowPositioning::LastMatch);
  EXPECT_EQ(PositioningAfterShow(true, false), ShowPositioning::Start);
  EXPECT_EQ(PositioningAfterShow(false, false), ShowPositioning::Start);
}

TEST(HexSwitch, MemoSelectionBecomesAByteRangeAndBack) {
  EXPECT_EQ(HexRangeFromMemo({10, 3}).first, 10);
  EXPECT_EQ(HexRangeFromMemo({10, 3}).last, 12);
  // A selection made backwards from the caret.
  EXPECT_EQ(HexRangeFromMemo({10, -3}).first, 7);
  EXPECT_EQ(HexRangeFromMemo({10, -3}).last, 9);
  // No selection: the caret's byte.
  EXPECT_EQ(HexRangeFromMemo({4, 0}).last, 4);
  const MemoSelection back = MemoSelectionFromHex(7, 9);
  EXPECT_EQ(back.caret, 7);
  EXPECT_EQ(back.length, 3);
  EXPECT_EQ(MemoSelectionFromHex(7, 7).length, 1);
  EXPECT_TRUE(CarriesSelection(ViewFormat::Text, ViewCodePage::Koi8r, 5));
  EXPECT_FALSE(CarriesSelection(ViewFormat::Text, ViewCodePage::Unicode, 5));
  EXPECT_FALSE(CarriesSelection(ViewFormat::Text, ViewCodePage::Utf8, 5));  // a letter is 1 to 4 bytes
  EXPECT_FALSE(CarriesSelection(ViewFormat::Html, ViewCodePage::Windows1251, 5));
  EXPECT_FALSE(CarriesSelection(ViewFormat::Text, ViewCodePage::Windows1251, 0));
}

TEST(CodePageSwitch, RemembersPositionUnlessAtTheEnd) {
  TextPosition p = RememberTextPosition({12, -4}, 3, 100);
  EXPECT_EQ(p.caret, 12);
  EXPECT_EQ(p.length, -4);
  EXPECT_EQ(p.top_line, 3);
  p = RememberTextPosition({100, 0}, 9, 100);
  EXPECT_EQ(p.caret, 0);
  EXPECT_EQ(p.top_line, 0);
  EXPECT_EQ(FormatAfterCodePageChange(true, ViewFormat::Html, ViewCodePage::Unicode), ViewFormat::Hex);
  EXPECT_EQ(FormatAfterCodePageChange(false, ViewFormat::Html, ViewCodePage::Unicode), ViewFormat::Text);
  EXPECT_EQ(FormatAfterCodePageChange(false, ViewFormat::Html, ViewCodePage::Koi8r), ViewFormat::Html);
}

TEST(ViewMenu, EnablingOnOpen) {
  ViewMenuState s = ViewMenuOnOpen(ViewCodePage::Windows1251, false, true, false);
  EXPECT_TRUE(s.converted_formats && s.error_visible && s.error_enabled && s.more_settings);
  s = ViewMenuOnOpen(ViewCodePage::Unicode, false, false, true);
  EXPECT_FALSE(s.converted_formats || s.error_visible || s.error_enabled || s.more_settings);
  EXPECT_FALSE(ViewMenuOnOpen(ViewCodePage::Windows1251, true, false, false).converted_formats);
}

// The messages name a file: in path form, so a name Windows-1251 lacks keeps its letters.
TEST(ViewerTexts, MessagesKeepEveryLetterOfTheName) {
  const std::string name = text::PathFromText(W("Отчёт_")) + "\xE4\xB8\xAD\xF0\x9F\x98\x80.txt";
  if (text::PathFitsText(name)) GTEST_SKIP() << "paths are Windows-1251 text in this build";
  // One encoding for the whole text: the words are lifted into path form with the name.
  EXPECT_EQ(MissingFileMessage(name), text::PathFromText(W("Файл \"")) + name + text::PathFromText(W("\" не найден.")));
  EXPECT_EQ(ReplaceFileQuestion(name),
            text::PathFromText(W("Файл \"")) + name + text::PathFromText(W("\" существует. Заменить ?")));
}

TEST(ViewerTexts, MessagesAndNames) {
  EXPECT_EQ(CaretPositionText(11, 5), "12:5");
  EXPECT_EQ(text::PathToText(MissingFileMessage("C:\\a.txt")), W("Файл \"C:\\a.txt\" не найден."));
  EXPECT_EQ(text::PathToText(ReplaceFileQuestion("b.txt")), W("Файл \"b.txt\" существует. Заменить ?"));
  EXPECT_EQ(ProposedTextName("report.final.html"), "report.txt");
  EXPECT_EQ(ProposedTextName("noext"), "noext.txt");
  EXPECT_EQ(ErrorListText({}), u"Ошибок нет.");
  EXPECT_EQ(ErrorListText({"m", "p", ""}), u"m\r\np\r\n\r\n");
  // The first of each record is a message (Windows-1251), the second a path
  // (UTF-8): the view shows both with every letter, Kazakh ones too.
  EXPECT_EQ(ErrorListText({W("Нет доступа:"), "C:\\Папка\\Қала", "", W("m"), "p", ""}),
            u"Нет доступа:\r\nC:\\Папка\\Қала\r\n\r\nm\r\np\r\n\r\n");
}

TEST(ViewerTexts, SavedTextIsWindows1251UnlessALetterDoesNotFit) {
  EXPECT_EQ(SavedTextBytes(u"Кот\r\n"), W("Кот\r\n"));
  EXPECT_EQ(SavedTextBytes(u"Қала"), "\xEF\xBB\xBF" + std::string("Қала"));
}

}  // namespace

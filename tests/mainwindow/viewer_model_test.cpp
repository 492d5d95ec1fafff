// The viewer model driven through a fake host: rows shown in their formats
// and code pages, the switches, match stepping across files both ways, and
// archive member rows with their temporary folders.
#include "tests/support/host_path.h"
#include "mainwindow/viewer_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/member_path.h"
#include "os/path.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_text.h"
#include "tests/support/cp1251.h"
#include "tests/support/temp_dir.h"

using namespace mainwindow;

namespace {

// Records what the model asks of the window; the memo is a string with a
// caret and a signed selection length, the hex view the real model.
class FakeHost : public ViewerHost {
 public:
  explicit FakeHost(ResultList& rows) : rows_(rows) {}

  void ShowText(std::u16string text) override {
    text_ = std::move(text);
    sel_ = {};
  }
  const std::u16string& Text() const override { return text_; }
  // The text as UTF-8, and as Windows-1251 (for the W("...") of the tests).
  std::string Utf8() const { return text::Utf16ToUtf8(text_); }
  std::string Shown() const { return text::Utf8ToCp1251(Utf8()); }
  MemoSelection Selection() const override { return sel_; }
  void Select(MemoSelection s) override { sel_ = s; }
  std::int64_t TopLine() const override { return top_; }
  void SetTopLine(std::int64_t line) override { top_ = line; }
  void CenterCaretLine() override { ++centred; }
  std::int64_t CaretLine() const override {
    std::int64_t line = 0;
    for (std::int64_t i = 0; i < sel_.caret && i < static_cast<std::int64_t>(text_.size()); ++i)
      if (text_[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
  }
  std::int64_t CaretColumn() const override {
    const std::size_t caret = static_cast<std::size_t>(sel_.caret);
    const std::size_t nl = caret == 0 ? std::u16string::npos : text_.rfind(u'\n', caret - 1);
    const std::size_t start = nl == std::u16string::npos ? 0 : nl + 1;
    return static_cast<std::int64_t>(text::CountCharacters(text_, start, caret));
  }
  controls::HexViewModel& Hex() override { return hex_; }
  void OpenHex(const std::string& path) override { hex_.OpenFile(path); }
  void CloseHex() override { hex_.CloseFile(); }
  void RepaintHex() override {}
  void ShowHexView(bool on) override { hex_in_front = on; }
  void FocusView(bool) override {}
  void SetPanel(engine::StatusPanel panel, const std::string& text) override { panels[panel] = text; }
  void SetShownPath(const std::string& path) override { label = path; }
  void TickFormat(ViewFormat f) override { format_tick = f; }
  void TickCodePage(ViewCodePage p) override { page_tick = p; }
  void TickHex(bool on) override { hex_tick = on; }
  NavigationState Navigation() const override { return nav; }
  void SetNavigation(const NavigationState& n) override { nav = n; }
  std::string Query() const override { return query; }
  bool CaseSensitive() const override { return false; }
  int SelectedRow() const override { return selected; }
  void SelectRow(int row) override { selected = row; }
  void RemoveRow(int row) override {
    rows_.RemoveFound(row, files_found);
    panels[engine::kPanelFound] = std::to_string(files_found);
    selected = -1;
  }
  void ProcessMessages() override {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  int ShowCursor(ViewerCursor c) override {
    cursors.push_back(static_cast<int>(c));
    const int previous = cursor;
    cursor = static_cast<int>(c);
    return previous;
  }
  void RestoreCursor(int previous) override { cursor = previous; }
  ViewExtraction ExtractMember(const std::string& row_path) override {
    ++extractions;
    ViewExtraction v;
    auto it = members.find(row_path);
    if (it == members.end()) return v;
    v.ViewTempDir = temp.Join("x" + std::to_string(extractions));
    v.ViewExtractPath = temp.Write("x" + std::to_string(extractions) + "/member.txt", it->second);
    return v;
  }
  void DeleteFolder(const std::string& folder) override {
    deleted.push_back(folder);
    std::filesystem::remove_all(host_path::FromNarrow(folder));
  }
  RichTextReader* Rtf() override { return nullptr; }

  // What the tests look at and set.
  std::map<int, std::string> panels;
  std::string label, query;
  ViewFormat format_tick = ViewFormat::Text;
  ViewCodePage page_tick = ViewCodePage::Windows1251;
  bool hex_tick = false, hex_in_front = false;
  NavigationState nav;
  int selected = -1, centred = 0, extractions = 0, cursor = 0;
  std::int64_t files_found = 0;
  std::vector<int> cursors;
  std::vector<std::string> messages, deleted;
  std::map<std::string, std::string> members;  // member row path -> its text
  TempDir temp;

 private:
  ResultList& rows_;
  std::u16string text_;
  MemoSelection sel_;
  std::int64_t top_ = 0;
  controls::HexViewModel hex_;
};

ResultRow RowFor(const std::string& path, const std::string& note = "") {
  ResultRow r;
  r.FolderText = os::FolderOf(path);
  r.Caption = os::NameOf(path);
  r.NoteText = note;
  return r;
}

struct Viewer {
  ResultList rows;
  ErrorLines errors;
  FakeHost host{rows};
  ViewerModel model{host, rows, errors};
  TempDir dir;

  void Add(const std::string& name, const std::string& bytes, const std::string& note = "") {
    rows.Add(RowFor(dir.Write(name, bytes), note));
    host.files_found = rows.Count();
  }
  void Show(int row, bool first = true) {
    host.selected = row;
    model.ShowRow("", first);
  }
  std::string Selected() const {
    MemoSelection s = host.Selection();
    std::int64_t from = s.length < 0 ? s.caret + s.length : s.caret;
    return text::Utf8ToCp1251(text::Utf16ToUtf8(
        host.Text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(std::llabs(s.length)))));
  }
};

TEST(ViewerModel, ShowingARowPicksFormatCodePageAndPanels) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string note;
    ViewFormat format;
    const char* format_panel;
    const char* page_panel;
    std::string shown;
  } cases[] = {
      {"a.txt", W("кот\r\n"), "", ViewFormat::Text, "Text", "WIN", W("кот\r\n")},
      {"b.htm", "<p>x&amp;y</p>", "", ViewFormat::Html, "HTML", "WIN", "\r\nx&y\r\n\r\n"},
      {"c.eml", "H: 1\r\n\r\nbody\r\nline\r\n", "", ViewFormat::EMail, "E-Mail", "WIN", "body\r\nline\r\n"},
      {"d.txt", Bytes({0xAE, 0xA0, 0xA5}), "", ViewFormat::Text, "Text", "DOS", W("оае")},
      {"e.txt", "plain", "KOI8-R", ViewFormat::Text, "Text", "KOI", "plain"},
  };
  Viewer v;
  for (const Case& c : cases) v.Add(c.name, c.bytes, c.note);
  for (int i = 0; i < v.rows.Count(); ++i) {
    const Case& c = cases[i];
    v.Show(i);
    EXPECT_EQ(v.model.TickedFormat(), c.format) << c.name;
    EXPECT_EQ(v.host.format_tick, c.format) << c.name;
    EXPECT_EQ(v.host.panels[engine::kPanelFormat], c.format_panel) << c.name;
    EXPECT_EQ(v.host.panels[engine::kPanelCodePage], c.page_panel) << c.name;
    EXPECT_EQ(v.host.panels[engine::kPanelRow], std::to_string(i + 1)) << c.name;
    EXPECT_EQ(v.host.Shown(), c.shown) << c.name;
    EXPECT_EQ(v.host.label, RowPath(v.rows.Row(i))) << c.name;
    EXPECT_EQ(v.model.ViewedPath(), RowPath(v.rows.Row(i))) << c.name;
    EXPECT_EQ(v.host.nav.previous_file, i != 0) << c.name;
    EXPECT_EQ(v.host.nav.next_file, i != v.rows.Count() - 1) << c.name;
  }
  // The row already shown is not loaded again.
  v.host.ShowText(u"kept");
  v.Show(4);
  EXPECT_EQ(v.host.Shown(), "kept");
  EXPECT_EQ(v.host.cursors.back(), static_cast<int>(ViewerCursor::Load));
  EXPECT_EQ(v.host.cursor, 0) << "the cursor is put back";
}

TEST(ViewerModel, FormatAndCodePageSwitchesReloadTheFile) {
  Viewer v;
  v.Add("a.txt", W("<b>кот</b> и пёс\r\nвторая строка"));
  v.Show(0);
  EXPECT_EQ(v.host.Shown(), W("<b>кот</b> и пёс\r\nвторая строка"));
  v.model.ChooseFormat(ViewFormat::Html);
  EXPECT_EQ(v.host.panels[engine::kPanelFormat], "HTML");
  EXPECT_EQ(v.host.Shown().find("<b>"), std::string::npos);
  v.model.ChooseFormat(ViewFormat::Text);
  // A code page is applied to the same file; the caret stays.
  v.host.Select({5, -3});
  v.model.ChooseCodePage(ViewCodePage::Koi8r);
  EXPECT_EQ(v.host.panels[engine::kPanelCodePage], "KOI");
  EXPECT_EQ(v.host.page_tick, ViewCodePage::Koi8r);
  EXPECT_NE(v.host.Shown(), W("<b>кот</b> и пёс\r\nвторая строка"));
  EXPECT_EQ(v.host.Selection().caret, 5);
  EXPECT_EQ(v.host.Selection().length, -3);
  // Unicode is shown as text only, from the format TEXT on.
  v.model.ChooseFormat(ViewFormat::News);
  v.model.ChooseCodePage(ViewCodePage::Unicode);
  EXPECT_EQ(v.model.TickedFormat(), ViewFormat::Text);
  EXPECT_EQ(v.host.panels[engine::kPanelCodePage], "Unicode");
  // Nothing shown: a format item only moves the check mark.
  Viewer empty;
  empty.model.ChooseFormat(ViewFormat::Html);
  EXPECT_EQ(empty.host.format_tick, ViewFormat::Html);
  EXPECT_TRUE(empty.host.Shown().empty());
}

TEST(ViewerModel, HexSwitchCarriesTheSelectionBothWays) {
  Viewer v;
  v.Add("a.txt", "0123456789abcdef");
  v.Show(0);
  v.host.Select({7, -3});  // "456" selected, caret after it
  v.model.ToggleHex();
  EXPECT_TRUE(v.model.HexMode());
  EXPECT_TRUE(v.host.hex_tick);
  EXPECT_TRUE(v.host.hex_in_front);
  EXPECT_EQ(v.host.panels[engine::kPanelFormat], "HEX");
  EXPECT_EQ(v.host.Hex().SelStart(), 4);
  EXPECT_EQ(v.host.Hex().SelEnd(), 6);
  EXPECT_TRUE(v.host.Shown().empty());
  v.model.ToggleHex();
  EXPECT_FALSE(v.model.HexMode());
  EXPECT_FALSE(v.host.hex_in_front);
  EXPECT_EQ(v.host.Shown(), "0123456789abcdef");
  EXPECT_EQ(v.Selected(), "456");
}

TEST(ViewerModel, MatchSteppingWalksAcrossFilesBothWays) {
  Viewer v;
  v.Add("1.txt", W("кот один\r\nи кот два"));
  v.Add("2.txt", W("здесь нет"));
  v.Add("3.txt", W("третий кот"));
  v.host.query = "кот";  // the query box gives UTF-8
  v.model.auto_position = true;
  v.Show(0);
  auto at = [&] { return std::make_pair(v.host.selected, v.host.Selection()); };
  EXPECT_EQ(v.Selected(), W("кот"));
  EXPECT_EQ(v.host.Selection().caret, 3);
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(at().first, 0);
  EXPECT_EQ(v.host.Selection().caret, 15);
  EXPECT_GT(v.host.centred, 0);
  // No match left: the next file, at its first match (row 2 has none, so the
  // caret stays at its start), then row 3.
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(v.host.selected, 1);
  EXPECT_EQ(v.host.Selection().length, 0);
  EXPECT_TRUE(v.host.nav.next_match);
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(v.host.selected, 2);
  EXPECT_EQ(v.Selected(), W("кот"));
  EXPECT_FALSE(v.host.nav.next_file);
  // Forward at the last match of the last row: nothing more, next match off.
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(v.host.selected, 2);
  EXPECT_FALSE(v.host.nav.next_match);
  // Backwards: the match of row 3 again, then row 2, which has none, then
  // row 1 at its last match.
  v.model.FindMatch(Direction::Backward, true);
  EXPECT_EQ(v.host.selected, 2);
  EXPECT_EQ(v.Selected(), W("кот"));
  v.model.FindMatch(Direction::Backward, true);
  EXPECT_EQ(v.host.selected, 1);
  v.model.FindMatch(Direction::Backward, true);
  EXPECT_EQ(v.host.selected, 0);
  EXPECT_EQ(v.host.Selection().caret, 12) << "the last match, caret at its start";
  EXPECT_EQ(v.host.Selection().length, 3);
  v.model.FindMatch(Direction::Backward, true);
  EXPECT_EQ(v.host.Selection().caret, 0);
  EXPECT_FALSE(v.host.nav.previous_file);
  // The previous file from the menu shows it at its first match.
  v.Show(2);
  v.model.ShowPreviousRow(true);
  EXPECT_EQ(v.host.selected, 1);
  v.model.ShowPreviousRow(true);
  EXPECT_EQ(v.host.selected, 0);
  EXPECT_EQ(v.host.Selection().caret, 3);
}

TEST(ViewerModel, Utf8FileShowsItsLettersAndStepsOverMultiByteLetters) {
  Viewer v;
  // Kazakh, Russian, a character past U+FFFF: 1 to 4 bytes a letter.
  v.Add("kk.txt", "😀 Қазақ тілі\r\nпривет, ҚАЗАҚ");
  v.host.query = "қазақ,Привет";
  v.model.auto_position = true;
  v.Show(0);
  EXPECT_EQ(v.host.panels[engine::kPanelCodePage], "UTF-8");
  EXPECT_EQ(v.model.TickedCodePage(), ViewCodePage::Utf8);
  EXPECT_EQ(v.host.Utf8(), "😀 Қазақ тілі\r\nпривет, ҚАЗАҚ");
  auto selected = [&] {
    const MemoSelection s = v.host.Selection();
    const std::int64_t from = s.length < 0 ? s.caret + s.length : s.caret;
    return text::Utf16ToUtf8(std::u16string_view(v.host.Text()).substr(static_cast<std::size_t>(from),
                                                                      static_cast<std::size_t>(std::llabs(s.length))));
  };
  EXPECT_EQ(selected(), "Қазақ");
  EXPECT_EQ(v.host.Selection().caret, 8);  // the pair takes two units
  // The caret panel counts characters: the pair is one.
  EXPECT_EQ(v.host.panels[engine::kPanelCaret], "1:7");
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(selected(), "привет");
  v.model.FindMatch(Direction::Forward, true);
  EXPECT_EQ(selected(), "ҚАЗАҚ");
  v.model.FindMatch(Direction::Backward, true);
  EXPECT_EQ(selected(), "привет");
}

TEST(ViewerModel, CaretPanelShowsLinePlusOneAndFollowsTheCaret) {
  Viewer v;
  v.Add("1.txt", W("первая\r\nвторая\r\nи кот тут"));
  v.Add("2.txt", W("без совпадений\r\nещё"));
  v.host.query = "кот";  // the query box gives UTF-8
  // The caret at the start: line 1, column 0.
  v.host.Select({0, 0});
  v.model.CaretMoved();
  EXPECT_EQ(v.host.panels[engine::kPanelCaret], "1:0");
  // Showing a row positioned at its first match: the caret after "кот" on
  // the third line.
  v.model.auto_position = true;
  v.Show(0);
  EXPECT_EQ(v.host.panels[engine::kPanelCaret], "3:5");
  // A new file shown with the caret at its start.
  v.model.auto_position = false;
  v.Show(1);
  EXPECT_EQ(v.host.panels[engine::kPanelCaret], "1:0");
  // A match selected by next match.
  v.model.auto_position = true;
  v.Show(0);
  v.host.Select({0, 0});
  v.model.FindMatch(Direction::Forward, false);
  EXPECT_EQ(v.host.panels[engine::kPanelCaret], "3:5");
}

TEST(ViewerModel, HtmlIsConvertedUnderTheTextCursor) {
  Viewer v;
  v.Add("a.htm", "<p>x</p>");
  v.Add("b.txt", "y");
  v.Show(1);
  EXPECT_EQ(std::count(v.host.cursors.begin(), v.host.cursors.end(), static_cast<int>(ViewerCursor::Text)), 0);
  v.Show(0);
  EXPECT_EQ(std::count(v.host.cursors.begin(), v.host.cursors.end(), static_cast<int>(ViewerCursor::Text)), 1);
  EXPECT_EQ(v.host.cursor, 0) << "the cursor is put back";
  v.model.ChooseFormat(ViewFormat::Html);
  EXPECT_EQ(std::count(v.host.cursors.begin(), v.host.cursors.end(), static_cast<int>(ViewerCursor::Text)), 2);
}

TEST(ViewerModel, MemberRowsUseATemporaryFolderDeletedAfterwards) {
  Viewer v;
  const std::string archive = v.dir.Write("a.zip", "not really a zip");
  const std::string sep(1, os::kPathSeparator);
  const std::string member = engine::MemberPath(archive, sep + "in.txt");
  const std::string broken = engine::MemberPath(archive, sep + "gone.txt");
  v.host.members[member] = "member text";
  v.rows.Add(RowFor(member));
  v.rows.Add(RowFor(broken));
  v.Add("plain.txt", "plain");
  v.Show(0);
  ASSERT_FALSE(v.model.ViewTempDir().empty());
  EXPECT_EQ(v.model.ViewedPath(), v.model.ViewExtractPath());
  EXPECT_EQ(v.host.Shown(), "member text");
  EXPECT_EQ(v.host.label, member);
  const std::string first_tree = v.model.ViewTempDir();
  // A member that cannot be extracted: the archive itself is shown, and the
  // previous folder is gone.
  v.Show(1);
  EXPECT_EQ(v.model.ViewedPath(), archive);
  EXPECT_EQ(v.host.Shown(), "not really a zip");
  EXPECT_FALSE(std::filesystem::exists(host_path::FromNarrow(first_tree)));
  EXPECT_TRUE(v.model.ViewTempDir().empty());
  v.Show(0);
  const std::string second_tree = v.model.ViewTempDir();
  ASSERT_TRUE(std::filesystem::exists(host_path::FromNarrow(second_tree)));
  // A plain row deletes the member's folder; so does emptying the view.
  v.Show(2);
  EXPECT_FALSE(std::filesystem::exists(host_path::FromNarrow(second_tree)));
  EXPECT_TRUE(v.model.ViewTempDir().empty());
  v.Show(0);
  const std::string third_tree = v.model.ViewTempDir();
  v.model.Clear();
  EXPECT_FALSE(std::filesystem::exists(host_path::FromNarrow(third_tree)));
  EXPECT_TRUE(v.host.label.empty());
  EXPECT_TRUE(v.model.ViewedPath().empty());
}

TEST(ViewerModel, AMissingFileTakesItsRowAway) {
  Viewer v;
  v.Add("a.txt", "a");
  v.Add("b.txt", "b");
  std::filesystem::remove(host_path::FromNarrow(RowPath(v.rows.Row(0))));
  v.Show(0);
  ASSERT_EQ(v.host.messages.size(), 1u);
  EXPECT_NE(v.host.messages[0].find("a.txt"), std::string::npos);
  EXPECT_EQ(v.rows.Count(), 1);
  EXPECT_EQ(v.host.files_found, 1);
  EXPECT_EQ(v.host.panels[engine::kPanelFound], "1");
  EXPECT_TRUE(v.model.ViewedPath().empty());
}

}  // namespace

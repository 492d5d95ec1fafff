// The viewer in the window: a row shown in every format and display code
// page, highlighting, next and previous match across files, the hex view's
// search and copy.
#include <gtest/gtest.h>

#include "lorvex_harness.h"
#include "mainwindow/view_format.h"

namespace {

using namespace lorvex_test;
using mainwindow::ResultRow;
using mainwindow::TLorvexF1;
using mainwindow::ViewFormat;
using controls::ViewCodePage;

// Shows `file` (in `scratch`) as row 0 with `note` and returns what the memo shows.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() : scratch_("viewer"), form_(IniPath(scratch_)) { form_.Show(); }

  void AddRow(const std::string& name, const std::string& bytes, const std::string& note) {
    scratch_.WriteFile(name, bytes);
    ResultRow row;
    row.Caption = name;
    row.FolderText = scratch_.Path();
    row.NoteText = note;
    row.SizeText = "0,01 KB";
    form_.Results.Add(row);
    form_.SyncList();
  }
  std::string Shown() { return WindowText(form_.Memo1.Handle()); }
  void ShowRow(int row) {
    form_.ListView.SetSelected(row);
    form_.ListBoxClick();
  }

  ScratchFolder scratch_;
  TLorvexF1 form_;
};

TEST_F(ViewerTest, EveryFormatAndCodePage) {
  const struct Case {
    const char* name;
    std::string bytes;
    const char* note;
    const char* shown;   // UTF-8 of the memo's text
    const char* format;  // panel 3
    const char* page;    // panel 4
  } cases[] = {
      {"win.txt", "\xEA\xEE\xF2\x01!", "Windows-1251", "кот !", "Text", "WIN"},
      {"dos.txt", "\xAA\xAE\xE2", "OEM 866", "кот", "Text", "DOS"},
      {"koi.txt", "\xCB\xCF\xD4", "KOI8-R", "кот", "Text", "KOI"},
      {"iso.txt", "\xDA\xDE\xE2", "ISO 8859-5", "кот", "Text", "ISO"},
      {"uni.txt", std::string("\xFF\xFE" "A\0\x51\x04", 6), "Unicode", "Aё", "Text", "Unicode"},
      {"page.htm", "<html><body><b>\xEA\xEE\xF2</b> &amp; co</body></html>", "Windows-1251",
       "кот & co", "HTML", "WIN"},
      {"doc.rtf", "{\\rtf1\\ansi\\ansicpg1251 \\'ea\\'ee\\'f2\\par}", "Windows-1251", "кот",
       "RTF", "WIN"},
  };
  for (const Case& c : cases) AddRow(c.name, c.bytes, c.note);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    ShowRow(i);
    std::string shown = Shown();
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n' || shown.back() == ' '))
      shown.pop_back();
    EXPECT_EQ(shown, W(c.shown)) << c.name;
    EXPECT_EQ(StatusText(form_, 3), c.format) << c.name;
    EXPECT_EQ(StatusText(form_, 4), c.page) << c.name;
    EXPECT_EQ(StatusText(form_, 1), std::to_string(i + 1));
  }
  // Mail and news by their extensions: the body is shown.
  AddRow("letter.eml", "From: a@b\r\nSubject: hi\r\n\r\nbody \xEA\xEE\xF2\r\n", "Windows-1251");
  AddRow("post.nws", "From: a@b\r\nNewsgroups: x\r\nLines: 1\r\n\r\nnews \xEA\xEE\xF2\r\n",
         "Windows-1251");
  const int mail = static_cast<int>(std::size(cases));
  ShowRow(mail);
  EXPECT_EQ(StatusText(form_, 3), "E-Mail");
  EXPECT_NE(Shown().find(W("body кот")), std::string::npos) << Shown();
  ShowRow(mail + 1);
  EXPECT_EQ(StatusText(form_, 3), "News");
  EXPECT_NE(Shown().find(W("news кот")), std::string::npos) << Shown();
  // The display code page chosen by hand recodes the shown file again.
  ShowRow(1);
  form_.COD(ViewCodePage::Koi8r);
  EXPECT_EQ(StatusText(form_, 4), "KOI");
  EXPECT_NE(Shown(), W("кот"));
  form_.COD(ViewCodePage::Oem866);
  EXPECT_EQ(Shown(), W("кот"));
  // Hex: the bytes, panel 3 "HEX"; and back to text.
  form_.mHexClick();
  EXPECT_TRUE(form_.HexMode());
  EXPECT_EQ(StatusText(form_, 3), "HEX");
  EXPECT_EQ(form_.HexView.Model().DataSize(), 3);
  EXPECT_TRUE(::IsWindowVisible(form_.HexView.Handle()));
  EXPECT_FALSE(::IsWindowVisible(form_.Memo1.Handle()));
  RECT hex_client{};
  ::GetClientRect(form_.HexView.Handle(), &hex_client);
  EXPECT_GT(hex_client.right, 100);
  EXPECT_GT(hex_client.bottom, 50);
  form_.mHexClick();
  EXPECT_FALSE(form_.HexMode());
  EXPECT_EQ(Shown(), W("кот"));
}

TEST_F(ViewerTest, NextAndPreviousMatchWalkAcrossFiles) {
  AddRow("a.txt", W("кот и пёс, ещё кот"), "Windows-1251");
  AddRow("b.txt", W("здесь кот"), "Windows-1251");
  form_.FndStr.SetText(W("кот,пёс"));
  form_.keychan();
  form_.mQViewClick();  // auto-positioning: a shown file goes to its first or last match
  ShowRow(0);
  auto selection = [this] {
    long c = form_.Memo1.Caret(), l = form_.Memo1.SelectionLength();
    return std::make_pair(std::min(c, c + l), std::max(c, c + l));
  };
  EXPECT_EQ(selection(), std::make_pair(0L, 3L));  // кот, found when the file was shown
  form_.Button2Click();
  EXPECT_EQ(selection(), std::make_pair(6L, 9L));  // пёс
  form_.Button2Click();
  EXPECT_EQ(selection(), std::make_pair(15L, 18L));  // the second кот
  EXPECT_TRUE(form_.bFD.Enabled());
  form_.Button2Click();  // none left: on to the next file, at its first match
  EXPECT_EQ(PathWindowText(form_.Label1.Handle()), scratch_.Path() + "b.txt");
  EXPECT_EQ(form_.ListView.Selected(), 1);
  EXPECT_EQ(selection(), std::make_pair(6L, 9L));
  form_.Button5Click();  // nothing before it in b.txt: back to a.txt at its last match
  EXPECT_EQ(PathWindowText(form_.Label1.Handle()), scratch_.Path() + "a.txt");
  EXPECT_EQ(selection(), std::make_pair(15L, 18L));
  form_.Button5Click();
  EXPECT_EQ(selection(), std::make_pair(6L, 9L));
  // The memo answers WM_GETTEXT with the text it shows.
  EXPECT_EQ(Shown(), W("кот и пёс, ещё кот"));
}

TEST_F(ViewerTest, HexViewSearchesAndCopies) {
  AddRow("bin.dat", std::string("\x00\x01\xEA\xEE\xF2zz\xEA\xEE\xF2", 10), "Windows-1251");
  form_.FndStr.SetText(W("КОТ"));
  form_.mHexClick();
  ShowRow(0);
  EXPECT_EQ(form_.HexView.Model().DataSize(), 10);
  form_.Button2Click();
  controls::HexViewModel& m = form_.HexView.Model();
  EXPECT_TRUE(m.HasSelection());
  EXPECT_EQ(std::min(m.SelStart(), m.SelEnd()), 2);
  EXPECT_EQ(m.CopyAsText(), W("кот"));
  EXPECT_EQ(m.CopyAsHex().substr(0, 2), "EA");
  form_.PopupMenu2Popup();
  EXPECT_TRUE(form_.mhCopyH->Enabled());
  form_.mhCopyHClick();
  ASSERT_TRUE(::OpenClipboard(form_.Handle()));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  std::string clip = data ? static_cast<const char*>(::GlobalLock(data)) : "";
  if (data) ::GlobalUnlock(data);
  ::CloseClipboard();
  EXPECT_EQ(clip, m.CopyAsHex());
  form_.Button2Click();
  EXPECT_EQ(std::min(m.SelStart(), m.SelEnd()), 7);
  form_.Button5Click();
  EXPECT_EQ(std::min(m.SelStart(), m.SelEnd()), 2);
}

}  // namespace

namespace {
TEST_F(ViewerTest, HexGridPaintsSomething) {
  AddRow("dark.dat", std::string(64, '\x41'), "Windows-1251");
  form_.mHexClick();
  ShowRow(0);
  ::UpdateWindow(form_.Handle());
  ::RedrawWindow(form_.HexView.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = ::GetDC(form_.HexView.Handle());
  RECT r;
  ::GetClientRect(form_.HexView.Handle(), &r);
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < r.right; x += 1) {
      COLORREF c = ::GetPixel(dc, x, y);
      if (GetRValue(c) < 128) ++dark;
    }
  ::ReleaseDC(form_.HexView.Handle(), dc);
  EXPECT_GT(dark, 50) << r.right << "x" << r.bottom;
}
}  // namespace

// The viewer in the window: a row shown in every format and display code
// page, highlighting, next and previous match across files, the hex view's
// search and copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lorvex_harness.h"
#include "mainwindow/view_format.h"
#include "os/win32_long_path.h"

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

namespace {

// The window's pixels as a 24-bit BMP file, for a person to look at what the
// viewer drew (written only when LORVEX_SHOT_DIR names a folder).
void SaveWindowShot(HWND hwnd, const char* name) {
  const char* dir = std::getenv("LORVEX_SHOT_DIR");
  if (!dir || !*dir) return;
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ::GdiFlush();
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + stride * static_cast<DWORD>(h);
  const std::string path = std::string(dir) + "\\" + name;
  if (FILE* f = ::_wfopen(os::PathToWide(path).c_str(), L"wb")) {
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
    std::fwrite(bits, stride, static_cast<std::size_t>(h), f);
    std::fclose(f);
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

std::wstring MemoTextWide(HWND memo) {
  const LRESULT n = ::SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const LRESULT got = ::SendMessageW(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

TEST_F(ViewerTest, Utf8FileShowsKazakhAndRussianLettersWithTheirHighlight) {
  // "Сәлем" is Kazakh (ә is in no single-byte page), "Привет" Russian.
  const std::string utf8 = "Сәлем әлем!\r\nПривет, мир! сәлем ПРИВЕТ\r\n";
  AddRow("kk.txt", utf8, "UTF-8");
  AddRow("guess.txt", utf8, "Default");
  AddRow("mark.txt", "\xEF\xBB\xBF" + utf8, "Windows-1251");
  form_.FndStr.SetPathText("сәлем,привет");  // the query box takes any letter
  form_.keychan();
  ShowRow(0);
  const std::wstring expected = L"Сәлем әлем!\r\nПривет, мир! сәлем ПРИВЕТ\r\n";
  // Read back through the control, in UTF-16: every letter exactly.
  EXPECT_EQ(MemoTextWide(form_.Memo1.Handle()), expected);
  EXPECT_EQ(StatusText(form_, 4), "UTF-8");
  EXPECT_TRUE(form_.CodePageItems[5]->Checked());
  // The highlight covers the two words in each of their cases, on their letters.
  const auto marks = form_.Memo1.HighlightRanges(0, form_.Memo1.TextLength());
  ASSERT_EQ(marks.size(), 4u);
  const std::wstring words[] = {L"Сәлем", L"Привет", L"сәлем", L"ПРИВЕТ"};
  const long starts[] = {0, 13, 26, 32};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].first, starts[i]) << i;
    EXPECT_EQ(expected.substr(static_cast<std::size_t>(marks[i].first), static_cast<std::size_t>(marks[i].second)),
              words[i]);
  }
  // Next match walks the same letters; the caret panel counts characters.
  form_.Button2Click();
  EXPECT_EQ(form_.Memo1.Caret(), 5);
  EXPECT_EQ(form_.Memo1.SelectionLength(), -5);
  EXPECT_EQ(StatusText(form_, 2), "1:5");
  form_.Button2Click();
  EXPECT_EQ(form_.Memo1.Caret(), 19);
  EXPECT_EQ(StatusText(form_, 2), "2:6");
  SaveWindowShot(form_.Handle(), "viewer_utf8.bmp");
  // Copy puts the selected letters on the clipboard as Unicode text.
  form_.mCopy2Click();
  ASSERT_TRUE(::OpenClipboard(form_.Handle()));
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  std::wstring clip = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
  if (data) ::GlobalUnlock(data);
  ::CloseClipboard();
  EXPECT_EQ(clip, L"Привет");
  // Without a note naming the page the guess finds UTF-8; the mark is
  // recognised but not shown, and the manual switch decodes it as UTF-8.
  ShowRow(1);
  EXPECT_EQ(MemoTextWide(form_.Memo1.Handle()), expected);
  EXPECT_EQ(StatusText(form_, 4), "UTF-8");
  ShowRow(2);
  EXPECT_EQ(StatusText(form_, 4), "WIN");
  EXPECT_NE(MemoTextWide(form_.Memo1.Handle()), expected);
  form_.COD(ViewCodePage::Utf8);
  EXPECT_EQ(StatusText(form_, 4), "UTF-8");
  EXPECT_EQ(MemoTextWide(form_.Memo1.Handle()), expected);
}

TEST_F(ViewerTest, Utf8HtmlAndBase64MailAreReadable) {
  AddRow("page.htm",
         "<html><head><meta charset=\"utf-8\"></head><body><p>Қазақ тілі және орыс тілі</p></body></html>",
         "Default");
  AddRow("letter.eml",
         "From: a@b\r\nSubject: =?utf-8?B?0KHTmdC70LXQvA==?=\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "0KHTmdC70LXQvCwg05nQu9C10LwhINCf0YDQuNCy0LXRgiwg0LzQuNGAIQ==\r\n",
         "Default");
  ShowRow(0);
  EXPECT_EQ(StatusText(form_, 3), "HTML");
  EXPECT_EQ(StatusText(form_, 4), "UTF-8");
  EXPECT_NE(MemoTextWide(form_.Memo1.Handle()).find(L"Қазақ тілі және орыс тілі"), std::wstring::npos);
  ShowRow(1);
  EXPECT_EQ(StatusText(form_, 3), "E-Mail");
  EXPECT_EQ(MemoTextWide(form_.Memo1.Handle()), L"Сәлем, әлем! Привет, мир!\r\n");
}

}  // namespace

// The hex view in the window at the design size: Ctrl+C, the horizontal
// scroll bar that reaches the character area, the cell width of a
// proportional font, and the viewer surviving an RTF file larger than memory.
#include <gtest/gtest.h>

#include "lorvex_harness.h"
#include "os/win32_long_path.h"

namespace {

using namespace lorvex_test;
using mainwindow::ResultRow;
using mainwindow::TLorvexF1;

bool SetFileSize(const std::string& utf8_path, std::int64_t size) {
  HANDLE h = ::CreateFileW(os::PathToWide(utf8_path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER at;
  at.QuadPart = size;
  const bool ok = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
  ::CloseHandle(h);
  return ok;
}

class HexViewTest : public ::testing::Test {
 protected:
  HexViewTest() : scratch_("hexview"), form_(IniPath(scratch_)) { form_.Show(); }

  std::string AddRow(const std::string& name, const std::string& bytes) {
    scratch_.WriteFile(name, bytes);
    ResultRow row;
    row.Caption = name;
    row.FolderText = scratch_.Path();
    row.NoteText = "Windows-1251";
    form_.Results.Add(row);
    form_.SyncList();
    return scratch_.Path() + name;
  }
  void ShowRow(int row) {
    form_.ListView.SetSelected(row);
    form_.ListBoxClick();
  }
  std::string Clipboard() {
    if (!::OpenClipboard(form_.Handle())) return "(closed)";
    HANDLE data = ::GetClipboardData(CF_TEXT);
    std::string clip = data ? static_cast<const char*>(::GlobalLock(data)) : "";
    if (data) ::GlobalUnlock(data);
    ::CloseClipboard();
    return clip;
  }

  ScratchFolder scratch_;
  TLorvexF1 form_;
};

TEST_F(HexViewTest, CtrlCCopiesTheSelectionAsHex) {
  AddRow("bin.dat", std::string("\x00\x01\xEA\xEE\xF2zz", 7));
  form_.mHexClick();
  ShowRow(0);
  ASSERT_TRUE(::OpenClipboard(form_.Handle()));
  ::EmptyClipboard();
  ::CloseClipboard();
  controls::HexViewModel& m = form_.HexView.Model();
  m.GotoOffset(2);
  m.SelectTo(4);
  // Ctrl+C reaches the control as the character 3.
  ::SendMessageW(form_.HexView.Handle(), WM_CHAR, 3, 0);
  EXPECT_EQ(Clipboard(), "EAEEF2");
}

TEST_F(HexViewTest, TheCharacterAreaIsReachedSidewaysAtTheDesignWidth) {
  AddRow("wide.dat", std::string(4096, 'A'));
  form_.mHexClick();
  ShowRow(0);
  HWND hex = form_.HexView.Handle();
  RECT r;
  ::GetClientRect(hex, &r);
  ASSERT_NE(::GetWindowLongW(hex, GWL_STYLE) & WS_HSCROLL, 0);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  ASSERT_TRUE(::GetScrollInfo(hex, SB_HORZ, &si));
  EXPECT_GT(si.nMax - si.nMin + 1, static_cast<int>(si.nPage)) << "the columns do not fit at " << r.right;
  // Scrolled to the right end, the last character column is at the right edge.
  ::SendMessageW(hex, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(form_.HexView.CellAt(r.right - 3, 2).col, controls::kLastColumn);
  // The offsets stay in view on the left.
  EXPECT_EQ(form_.HexView.CellAt(2, 2).row, 0);
  ::SendMessageW(hex, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(form_.HexView.CellAt(r.right - 3, 2).col < controls::kFirstCharColumn, true);
}

TEST_F(HexViewTest, CellsAreAsWideAsTheLetterW) {
  AddRow("cells.dat", std::string(64, 'A'));
  HFONT font = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  ASSERT_NE(font, nullptr);
  form_.HexView.SetViewFont(font);
  form_.mHexClick();
  ShowRow(0);
  HDC dc = ::GetDC(form_.HexView.Handle());
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE w{}, zero{};
  ::GetTextExtentPoint32A(dc, "w", 1, &w);
  ::GetTextExtentPoint32A(dc, "0", 1, &zero);
  ::SelectObject(dc, old);
  ::ReleaseDC(form_.HexView.Handle(), dc);
  if (w.cx == zero.cx) GTEST_SKIP() << "this font's w and 0 are equally wide";
  // Column 0 holds nine characters, column 1 one, a cell one character.
  const int hex_start = 10 * w.cx;
  EXPECT_EQ(form_.HexView.CellAt(hex_start + 1, 2).col, 2);
  EXPECT_EQ(form_.HexView.CellAt(hex_start + w.cx + 1, 2).col, 3);
  form_.HexView.SetViewFont(nullptr);
  ::DeleteObject(font);
}

// With the focus the grid has the system caret at the cursor cell's
// top-left corner, and the cursor's byte in the other area a dotted focus
// frame one character wide at its left edge.
TEST_F(HexViewTest, CaretAtTheCursorCellDottedFrameOnItsTwin) {
  AddRow("caret.dat", std::string(64, 'A'));
  form_.SetBounds(0, 0, 1200, 700);  // both areas in view
  form_.mHexClick();
  ShowRow(0);
  HWND hex = form_.HexView.Handle();
  ::SetFocus(hex);
  controls::HexViewModel& m = form_.HexView.Model();
  m.GotoOffset(17);  // row 1, byte 1: hex column 4, character column 36
  ::RedrawWindow(hex, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(::GetGUIThreadInfo(0, &info));
  EXPECT_EQ(info.hwndCaret, hex);
  POINT caret{};
  ASSERT_TRUE(::GetCaretPos(&caret));
  EXPECT_EQ(caret.x, m.ColumnLeft(4));
  EXPECT_EQ(form_.HexView.CellAt(caret.x, caret.y), (controls::HexCell{4, 1}));
  EXPECT_EQ(form_.HexView.CellAt(caret.x, caret.y - 1).row, 0);
  // The twin's frame: along its top edge dots alternate with the background
  // (a solid frame is one colour throughout).
  const int left = m.ColumnLeft(36);
  ASSERT_GT(left, 0) << "the character area in view";
  HDC dc = ::GetDC(hex);
  int changes = 0;
  std::string seen;
  for (int x = left + 1; x < left + m.CharWidth(); ++x) {
    const COLORREF here = ::GetPixel(dc, x, caret.y);
    if (here != ::GetPixel(dc, x - 1, caret.y)) ++changes;
    seen += std::to_string(here) + " ";
  }
  ::ReleaseDC(hex, dc);
  EXPECT_GE(changes, m.CharWidth() / 2 - 1) << "a solid frame, not a dotted one: " << seen;
  // Without the focus the caret goes.
  ::SetFocus(form_.ListView.Handle());
  ASSERT_TRUE(::GetGUIThreadInfo(0, &info));
  EXPECT_NE(info.hwndCaret, hex);
}

TEST_F(HexViewTest, AnRtfFileLargerThanMemoryIsNotLoadedWhole) {
  const std::string path = AddRow("huge.rtf", "{\\rtf1\\ansi ");
  // Larger than this machine's memory and address space allow to hold;
  // sparse where the file system can (Wine's files are the host's).
  bool grown = false;
  for (int bits : {40, 37}) {
    if ((grown = SetFileSize(path, std::int64_t{1} << bits))) break;
  }
  if (!grown) GTEST_SKIP() << "no file of 128 GiB here";
  ShowRow(0);
  EXPECT_EQ(WindowText(form_.Memo1.Handle()), "");
  ASSERT_GE(form_.Engine.ErrorList.size(), 3u);
  EXPECT_EQ(form_.Engine.ErrorList[form_.Engine.ErrorList.size() - 2], path);
  SetFileSize(path, 16);
}

}  // namespace

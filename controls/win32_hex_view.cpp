/*
 * A Win32 window that shows a HexViewModel as a grid of cells and turns window messages into model
 * calls. The model holds the file, cursor, selection and column geometry. This class feeds the
 * model pixel metrics from the font and client size, asks it for each visible cell's text and
 * state while painting, and maps keys, mouse and scroll codes onto it. Repaint updates the scroll
 * bars only when their numbers changed, then invalidates; Paint draws off-screen and then moves
 * the focus caret. The caret bitmap exists only while the control has the focus.
 */
#include "controls/win32_hex_view.h"

#include <windowsx.h>

#include <algorithm>
#include <array>

#include "win/long_scroll.h"

namespace controls {

namespace {

COLORREF Resolve(Colour c) {
  // With the high bit set, the low byte is a system colour index; otherwise the low 24 bits are
  // the colour itself.
  if (c & 0x80000000u) return ::GetSysColor(static_cast<int>(c & 0xFF));
  return static_cast<COLORREF>(c & 0xFFFFFF);
}

HexInput InputNow() {
  HexInput in;
  // GetKeyState is negative while the key is held down.
  in.shift = ::GetKeyState(VK_SHIFT) < 0;
  in.ctrl = ::GetKeyState(VK_CONTROL) < 0;
  in.alt = ::GetKeyState(VK_MENU) < 0;
  in.left_button = ::GetKeyState(VK_LBUTTON) < 0;
  return in;
}

// Keys not listed here reach the model as HexKey::Other.
HexKey KeyOf(WPARAM vk) {
  switch (vk) {
    case VK_PRIOR: return HexKey::PageUp;
    case VK_NEXT: return HexKey::PageDown;
    case VK_HOME: return HexKey::Home;
    case VK_END: return HexKey::End;
    case VK_LEFT: return HexKey::Left;
    case VK_RIGHT: return HexKey::Right;
    case VK_UP: return HexKey::Up;
    case VK_DOWN: return HexKey::Down;
    case VK_TAB: return HexKey::Tab;
    case VK_SHIFT: return HexKey::Shift;
    default: return HexKey::Other;
  }
}


}  // namespace

THexView::THexView(win::Container* parent) : win::PaintedControl(parent) {
  CreatePainted(L"THexView", IDC_IBEAM, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL,
                WS_EX_CLIENTEDGE);
  // The row range is ignored; the whole control is invalidated.
  model_.OnRepaintRows = [this](std::int64_t, std::int64_t) { Repaint(); };
  model_.OnStatusOffset = [this](const std::string& text) {
    if (OnStatusOffset) OnStatusOffset(text);
  };
  // Runs after CreatePainted, because Measure needs the window handle for its device context.
  Measure();
}

THexView::~THexView() { DropCaret(); }

void THexView::MakeCaret() {
  DropCaret();
  // One character wide, two pixels less than a row; black (the screen shows
  // through) with a two-pixel bar at its left that inverts to the frame colour.
  const int width = std::max(model_.CharWidth(), 1), height = std::max(row_height_ - 2, 1);
  HDC screen = ::GetDC(Handle());
  HDC dc = ::CreateCompatibleDC(screen);
  caret_bitmap_ = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(dc, caret_bitmap_);
  RECT all{0, 0, width, height};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // The bar is the complement of CursorFrame. Inverted over a white background, it therefore shows
  // exactly the frame colour.
  HBRUSH bar_brush = ::CreateSolidBrush(Resolve(model_.colors.CursorFrame) ^ RGB(255, 255, 255));
  RECT bar{0, 0, std::min(2, width), height};
  ::FillRect(dc, &bar, bar_brush);
  ::DeleteObject(bar_brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(Handle(), screen);
  ::CreateCaret(Handle(), caret_bitmap_, 0, 0);
  ::SetCaretPos(-50, -50);
  ::ShowCaret(Handle());
}

void THexView::DropCaret() {
  // DropCaret can be called repeatedly. It destroys the caret only while this control owns a caret
  // bitmap.
  if (!caret_bitmap_) return;
  ::DestroyCaret();
  ::DeleteObject(caret_bitmap_);
  caret_bitmap_ = nullptr;
}

bool THexView::OpenFile(const std::string& path) {
  // The row count and metrics are pushed again after opening, and the control repaints whether or
  // not opening succeeded.
  bool ok = model_.OpenFile(path);
  model_.SetVisibleRows(VisibleRows());
  model_.SetMetrics(model_.CharWidth(), ClientWidth());
  Repaint();
  return ok;
}

void THexView::CloseFile() {
  model_.CloseFile();
  Repaint();
}

void THexView::SetViewFont(HFONT font) {
  font_ = font;
  Measure();
  // The caret exists only while the control is focused, so it is rebuilt only then.
  if (caret_bitmap_) MakeCaret();  // the caret takes the new cell size
  Repaint();
}

void THexView::SetFontColour(Colour colour) {
  font_colour_ = colour;
  Repaint();
}

void THexView::Measure() {
  HDC dc = ::GetDC(Handle());
  // Without a font, the stock ANSI fixed font is measured, the same one Paint falls back on.
  HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  // A cell is as wide as "w" in the control's font.
  SIZE cell{};
  ::GetTextExtentPoint32A(dc, "w", 1, &cell);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  // The row height is the text height plus 2, but at least 4. A 14-pixel font gives 16-pixel rows.
  row_height_ = std::max<int>(tm.tmHeight + 2, 4);
  model_.SetVisibleRows(VisibleRows());
  // The cell width is at least 1, so the model never gets a zero width.
  model_.SetMetrics(std::max<int>(cell.cx, 1), ClientWidth());
}

int THexView::ClientWidth() const {
  RECT r{};
  ::GetClientRect(Handle(), &r);
  return static_cast<int>(r.right);
}

int THexView::VisibleRows() const {
  RECT r{};
  ::GetClientRect(Handle(), &r);
  // There is at least one row even when the client area is shorter than a row.
  return std::max(1, static_cast<int>(r.bottom) / row_height_);
}

HexCell THexView::CellAt(int x, int y) const { return model_.CellAt(x, y, row_height_); }

void THexView::Repaint() {
  SyncScrollBar();
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void THexView::SyncScrollBar() {
  // The bars change only with the file, the size and the scrolling; setting
  // them costs a frame redraw, so unchanged ones are left alone and changed
  // ones are drawn with the next paint, once.
  const std::int64_t rows = model_.RowCount(), page = VisibleRows(), top = model_.TopRow();
  const int left = model_.LeftCol(), max_left = model_.MaxLeftCol(), columns = model_.VisibleColumns();
  const std::array<std::int64_t, 6> now{rows, page, top, left, max_left, columns};
  // All six numbers unchanged means the bars already show this state.
  if (now == shown_bars_) return;
  shown_bars_ = now;
  // The rows may exceed the scroll bar's int range, so the vertical bar goes through the
  // long-scroll helper.
  win::SetLongScrollBar(Handle(), rows, page, top, false);
  // Sideways in columns: positions 0 .. (last first column - 2), a page of
  // the columns in view.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  const int steps = model_.MaxLeftCol() - kFixedColumns;
  si.nMin = 0;
  // Positions count from kFixedColumns. With MaxLeftCol = kFixedColumns + 5 and 10 columns in
  // view, the range is 0..14 with a page of 10, so the thumb moves over 0..5. With no room to
  // scroll, the range is 0..0 and the page 1.
  si.nMax = steps > 0 ? steps + model_.VisibleColumns() - 1 : 0;
  si.nPage = steps > 0 ? static_cast<UINT>(model_.VisibleColumns()) : 1;
  si.nPos = model_.LeftCol() - kFixedColumns;
  ::SetScrollInfo(Handle(), SB_HORZ, &si, FALSE);
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void THexView::ScrollSideways(int code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // Only the live thumb position is read; it is used by the thumb codes.
  si.fMask = SIF_TRACKPOS;
  ::GetScrollInfo(Handle(), SB_HORZ, &si);
  int left = model_.LeftCol();
  const int page = model_.VisibleColumns();
  switch (code) {
    case SB_LINELEFT: --left; break;
    case SB_LINERIGHT: ++left; break;
    case SB_PAGELEFT: left -= page; break;
    case SB_PAGERIGHT: left += page; break;
    case SB_THUMBTRACK:
    // The thumb position is converted back to a column by adding kFixedColumns.
    case SB_THUMBPOSITION: left = kFixedColumns + si.nTrackPos; break;
    case SB_LEFT: left = kFixedColumns; break;
    case SB_RIGHT: left = model_.MaxLeftCol(); break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
  }
  model_.SetLeftCol(left);
  Repaint();
}

void THexView::Scroll(int code) {
  // An empty result means the top row does not move, so nothing is repainted.
  if (auto top = win::LongScrollTarget(Handle(), code, model_.RowCount(), VisibleRows(),
                                       model_.TopRow())) {
    model_.SetTopRow(*top);
    Repaint();
  }
}

void THexView::Paint(HDC target) {
  RECT client;
  ::GetClientRect(Handle(), &client);
  // Drawing goes to an off-screen bitmap that is copied in one BitBlt, so the grid never shows
  // half drawn.
  HDC dc = ::CreateCompatibleDC(target);
  HBITMAP bitmap = ::CreateCompatibleBitmap(target, std::max<LONG>(1, client.right),
                                            std::max<LONG>(1, client.bottom));
  HGDIOBJ old_bitmap = ::SelectObject(dc, bitmap);
  const TColors& colours = model_.colors;
  const COLORREF back = Resolve(colours.Background);
  HBRUSH back_brush = ::CreateSolidBrush(back);
  ::FillRect(dc, &client, back_brush);
  ::DeleteObject(back_brush);
  HGDIOBJ old_font = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(ANSI_FIXED_FONT));
  ::SetBkMode(dc, OPAQUE);
  const bool focused = ::GetFocus() == Handle();
  const std::int64_t rows = model_.RowCount();
  POINT caret{-50, -50};  // off view unless the cursor cell is drawn
  // Rows stop at the bottom of the client area or at the file's last row, whichever comes first.
  for (int r = 0; r * row_height_ < client.bottom; ++r) {
    const std::int64_t row = model_.TopRow() + r;
    if (row >= rows) break;
    for (int col = 0; col <= kLastColumn; ++col) {
      const int x = model_.ColumnLeft(col);
      // Columns left of the view are skipped, and the loop stops at the first column past the
      // right edge.
      if (x < 0) continue;  // scrolled out on the left
      if (x >= client.right) break;
      const int w = model_.ColumnWidth(col);
      HexCellView view = model_.CellView({col, row}, focused);
      RECT cell{x, r * row_height_, x + w, (r + 1) * row_height_};
      // A blank, unselected cell already shows the background fill.
      if (view.kind == HexCellView::Kind::Blank && !view.selected) continue;
      const HexCellColours ink = CellColours(view, colours, font_colour_);
      ::SetTextColor(dc, Resolve(ink.ink));
      ::SetBkColor(dc, Resolve(ink.paper));
      ::ExtTextOutA(dc, cell.left, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell, view.text.c_str(),
                    static_cast<UINT>(view.text.size()), nullptr);
      // The caret goes to the top-left of the cursor cell; if no cursor cell is drawn, it stays
      // off view.
      if (view.cursor) caret = POINT{cell.left, cell.top};
      if (view.twin_frame) {
        // One character wide at the cell's left edge.
        RECT frame{cell.left, cell.top, std::min<LONG>(cell.left + model_.CharWidth(), cell.right), cell.bottom};
        // The model's focus_frame picks a dotted focus rectangle; otherwise a solid frame in
        // CursorFrame is drawn.
        if (model_.focus_frame) {
          ::SetTextColor(dc, RGB(0, 0, 0));
          ::SetBkColor(dc, RGB(255, 255, 255));
          ::DrawFocusRect(dc, &frame);
        } else {
          HBRUSH brush = ::CreateSolidBrush(Resolve(colours.CursorFrame));
          ::FrameRect(dc, &frame, brush);
          ::DeleteObject(brush);
        }
      }
    }
  }
  ::SelectObject(dc, old_font);
  ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // The caret moves only after the BitBlt, and only while focused with a caret present.
  if (focused && caret_bitmap_) ::SetCaretPos(caret.x, caret.y);
  ::SelectObject(dc, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

LRESULT THexView::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SIZE:
      // A resize changes how many rows and columns fit, so both go to the model before repainting.
      model_.SetVisibleRows(VisibleRows());
      model_.SetMetrics(model_.CharWidth(), ClientWidth());
      Repaint();
      return 0;
    case WM_VSCROLL:
      Scroll(LOWORD(wparam));
      return 0;
    case WM_HSCROLL:
      ScrollSideways(LOWORD(wparam));
      return 0;
    case WM_CHAR:
      // Ctrl+C arrives as the control character 3.
      if (wparam == 3 && OnCopyHex) OnCopyHex();
      return 0;
    case WM_MOUSEWHEEL:
      // Each wheel message scrolls three lines in its direction, whatever the size of the delta.
      for (int i = 0; i < 3; ++i)
        Scroll(GET_WHEEL_DELTA_WPARAM(wparam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrows, characters and Tab to the grid instead of using
      // them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
      // The key goes to the model with a snapshot of Shift, Ctrl, Alt and the left button.
      model_.KeyDown(KeyOf(wparam), InputNow());
      Repaint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ::SetFocus(Handle());
      ::SetCapture(Handle());
      // Capture keeps mouse moves coming during a drag outside the window. The left button is
      // marked down for this message.
      HexInput in = InputNow();
      in.left_button = true;
      model_.MouseDown(CellAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)), in,
                             msg == WM_LBUTTONDBLCLK);
      Repaint();
      if (OnClick) OnClick();
      return 0;
    }
    case WM_MOUSEMOVE:
      // Moves only matter with the left button held, where they extend the selection.
      if (wparam & MK_LBUTTON) {
        HexInput in = InputNow();
        in.left_button = true;
        model_.MouseMove(CellAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)), in);
        Repaint();
      }
      return 0;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      // The caret is created on focus and dropped on losing it.
      MakeCaret();
      Repaint();
      return 0;
    case WM_KILLFOCUS:
      DropCaret();
      Repaint();
      return 0;
    default:
      break;
  }
  return win::PaintedControl::HandleMessage(msg, wparam, lparam);
}

}  // namespace controls

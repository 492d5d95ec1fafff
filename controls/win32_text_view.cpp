/*
 * Implements the viewer's read-only UTF-16 text control, drawn by hand. Measure takes the line
 * height and a per-character width function from the current font, and Relayout gives text, widths
 * and wrap width to the layout. Caret moves, scrolling and painting then ask that layout for line
 * starts and ends. Caret and anchor are code-unit offsets whose gap is the selection. top_line_
 * and left_px_ are the scroll state that painting, the scroll bars and the system caret all read.
 * A font change needs Measure and then Relayout, since the layout is built from the widths.
 */
#include "controls/win32_text_view.h"

#include <windowsx.h>

#include <algorithm>

#include "win/long_scroll.h"
#include "text/unicode_text.h"

namespace controls {

namespace {

// Inset in pixels on each side of the text: the wrap width and the horizontal range count it
// twice, caret placement and hit-testing once.
constexpr int kMargin = 2;


}  // namespace

TTextView::TTextView(win::Container* parent)
    : win::PaintedControl(parent),
      text_color_(::GetSysColor(COLOR_WINDOWTEXT)),
      back_color_(::GetSysColor(COLOR_WINDOW)) {
  // Measure needs the window to exist, since it draws a device context from Handle(); Relayout
  // then needs its widths and line height.
  CreatePainted(L"TTextView", IDC_IBEAM, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
  Measure();
  Relayout();
}

TTextView::~TTextView() = default;

void TTextView::Measure() {
  HDC dc = ::GetDC(Handle());
  // Uses the set font or, with none set, the stock GUI font; the old object is selected back
  // before the DC is released.
  HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  // Kept at least 1, so VisibleLines and OffsetAt, which divide by it, never divide by zero.
  line_height_ = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  // Characters are measured as the text first shows them, in the font of now.
  const int average = std::max<int>(1, tm.tmAveCharWidth);
  // The width function captures this and opens its own DC on each call; if the measurement fails,
  // the character counts as the average width.
  widths_ = CharWidths([this, average](char32_t c) {
    wchar_t units[2];
    int count = 1;
    // Code points above the basic plane go out as a surrogate pair, e.g. U+1F600 gives 0xD83D then
    // 0xDE00.
    if (c >= 0x10000) {
      units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      count = 2;
    } else {
      units[0] = static_cast<wchar_t>(c);
    }
    HDC mdc = ::GetDC(Handle());
    HGDIOBJ was = ::SelectObject(mdc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    const bool ok = ::GetTextExtentPoint32W(mdc, units, count, &size);
    ::SelectObject(mdc, was);
    ::ReleaseDC(Handle(), mdc);
    return ok ? static_cast<int>(size.cx) : average;
  });
}

// Clamps to [0, size]; an offset on a low surrogate right after a high one steps back one, e.g. in
// "a" plus a pair, offset 2 becomes 1, and the size itself is never moved.
std::int64_t TTextView::CharacterStart(std::int64_t offset) const {
  const std::int64_t n = static_cast<std::int64_t>(text_.size());
  offset = std::clamp<std::int64_t>(offset, 0, n);
  if (offset > 0 && offset < n && text::IsLowSurrogate(text_[static_cast<std::size_t>(offset)]) &&
      text::IsHighSurrogate(text_[static_cast<std::size_t>(offset) - 1]))
    --offset;
  return offset;
}

void TTextView::Relayout() {
  RECT r{};
  ::GetClientRect(Handle(), &r);
  // Without wrap the layout gets width 0; with wrap, the client width less both margins, at least
  // 1.
  const int width = word_wrap_ ? std::max<int>(1, r.right - 2 * kMargin) : 0;
  layout_.Build(text_, widths_, width);
  // Rewrapping can shrink the line count, so top_line_ is pulled back inside it; with no lines it
  // becomes 0.
  top_line_ = std::clamp<std::int64_t>(top_line_, 0, std::max<std::int64_t>(0, layout_.LineCount() - 1));
  SyncScrollBars();
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextView::SetAllText(std::u16string text) {
  // Caret, selection and both scroll positions are reset before relayout, so no old offset
  // outlives the text it pointed into.
  text_ = std::move(text);
  caret_ = anchor_ = 0;
  top_line_ = 0;
  left_px_ = 0;
  Relayout();
  PlaceSystemCaret();
}

int TTextView::VisibleLines() const {
  RECT r{};
  ::GetClientRect(Handle(), &r);
  // Whole lines that fit the client height, at least 1; e.g. 100 px at 16 px per line gives 6.
  return std::max(1, static_cast<int>(r.bottom) / line_height_);
}

void TTextView::SetSelection(long caret, long length) {
  const std::int64_t n = static_cast<std::int64_t>(text_.size());
  caret_ = std::clamp<std::int64_t>(caret, 0, n);
  // The anchor is caret plus length, so a negative length selects backwards; e.g. caret 5, length
  // -10 gives anchor 0. Unlike MoveCaret, this neither scrolls nor raises OnSelectionChange.
  anchor_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(caret) + length, 0, n);
  ::InvalidateRect(Handle(), nullptr, FALSE);
  PlaceSystemCaret();
}

int TTextView::LineOfCaret() const { return static_cast<int>(layout_.LineOf(caret_)); }

int TTextView::ColumnOfCaret() const {
  const std::int64_t start = layout_.LineStart(layout_.LineOf(caret_));
  // Counts with text::CountCharacters from the start of the caret's display line, not in code
  // units.
  return static_cast<int>(text::CountCharacters(text_, static_cast<std::size_t>(start), static_cast<std::size_t>(caret_)));
}

void TTextView::SetTopLine(int line) {
  top_line_ = std::clamp<std::int64_t>(line, 0, std::max<std::int64_t>(0, layout_.LineCount() - 1));
  SyncScrollBars();
  ::InvalidateRect(Handle(), nullptr, FALSE);
  PlaceSystemCaret();
}

void TTextView::ScrollCaretIntoView() {
  const std::int64_t line = layout_.LineOf(caret_);
  const int visible = VisibleLines();
  if (line < top_line_) SetTopLine(static_cast<int>(line));
  else if (line >= top_line_ + visible) SetTopLine(static_cast<int>(line - visible + 1));
  if (!word_wrap_) {
    const std::int64_t start = layout_.LineStart(line);
    // The last position returned is the caret's x from its line start.
    const int x = CharPositions(text_, start, caret_, widths_).back();
    RECT r{};
    ::GetClientRect(Handle(), &r);
    if (x < left_px_) left_px_ = std::max(0, x - 20);
    else if (x > left_px_ + r.right - 2 * kMargin) left_px_ = x - (r.right - 2 * kMargin) + 20;
    SyncScrollBars();
  }
  ::InvalidateRect(Handle(), nullptr, FALSE);
  PlaceSystemCaret();
}

void TTextView::SetWordWrap(bool on) {
  word_wrap_ = on;
  // Horizontal scrolling applies only without wrap, so it restarts at 0 either way.
  left_px_ = 0;
  Relayout();
  ScrollCaretIntoView();
}

void TTextView::SetFont(HFONT font) {
  font_ = font;
  // Measure must come before Relayout, since the layout is built from the new widths.
  Measure();
  Relayout();
}

void TTextView::SetColors(COLORREF text, COLORREF background) {
  text_color_ = text;
  back_color_ = background;
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextView::SetHighlightColors(COLORREF text, COLORREF background) {
  mark_text_ = text;
  mark_back_ = background;
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Only repaints: Paint asks HighlightRanges for the visible span each time.
void TTextView::Rehighlight() { ::InvalidateRect(Handle(), nullptr, FALSE); }

void TTextView::CopySelection() {
  const std::int64_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  // An empty selection or a clipboard that cannot be opened leaves it untouched.
  if (from == to || !::OpenClipboard(Handle())) return;
  ::EmptyClipboard();
  const std::size_t n = static_cast<std::size_t>(to - from);
  // One extra unit for the terminating zero that CF_UNICODETEXT expects.
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (n + 1) * sizeof(wchar_t))) {
    wchar_t* units = static_cast<wchar_t*>(::GlobalLock(memory));
    std::copy_n(text_.data() + from, n, units);
    units[n] = L'\0';
    ::GlobalUnlock(memory);
    // Once SetClipboardData succeeds the clipboard owns the memory; only on failure is it freed
    // here.
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

// The caret goes to the end and the anchor to 0.
void TTextView::SelectAll() { SetSelection(TextLength(), -TextLength()); }

void TTextView::SyncScrollBars() {
  win::SetLongScrollBar(Handle(), layout_.LineCount(), VisibleLines(), top_line_);
  RECT r{};
  ::GetClientRect(Handle(), &r);
  SCROLLINFO h{};
  h.cbSize = sizeof h;
  h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is in pixels, the widest line plus both margins; with wrap it is collapsed to 0.
  h.nMax = word_wrap_ ? 0 : layout_.MaxWidth() + 2 * kMargin;
  h.nPage = static_cast<UINT>(std::max<LONG>(1, r.right));
  h.nPos = left_px_;
  ::SetScrollInfo(Handle(), SB_HORZ, &h, TRUE);
}

void TTextView::VScroll(int code) {
  // With no target from LongScrollTarget nothing changes; a target goes through SetTopLine, which
  // clamps it.
  if (auto top = win::LongScrollTarget(Handle(), code, layout_.LineCount(), VisibleLines(),
                                       top_line_))
    SetTopLine(static_cast<int>(*top));
}

void TTextView::HScroll(int code) {
  RECT r{};
  ::GetClientRect(Handle(), &r);
  int left = left_px_;
  switch (code) {
    // 16 pixels a line step, a client width a page step, the tracking position for the thumb;
    // other codes return without change.
    case SB_LINELEFT: left -= 16; break;
    case SB_LINERIGHT: left += 16; break;
    case SB_PAGELEFT: left -= r.right; break;
    case SB_PAGERIGHT: left += r.right; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(Handle(), SB_HORZ, &si);
      left = si.nTrackPos;
      break;
    }
    default: return;
  }
  left_px_ = std::clamp(left, 0, std::max(0, layout_.MaxWidth() + 2 * kMargin - static_cast<int>(r.right)));
  SyncScrollBars();
  ::InvalidateRect(Handle(), nullptr, FALSE);
  PlaceSystemCaret();
}

std::int64_t TTextView::OffsetAt(int x, int y) const {
  // The row under y counted from top_line_, negative y as row 0, clamped to the last line; x is
  // turned into line coordinates by removing the margin and adding the scroll.
  const std::int64_t line = std::clamp<std::int64_t>(top_line_ + std::max(0, y) / line_height_, 0,
                                                     layout_.LineCount() - 1);
  return OffsetAtX(text_, layout_.LineStart(line), layout_.LineEnd(line), x - kMargin + left_px_,
                   widths_);
}

void TTextView::MoveCaret(std::int64_t offset, bool extend) {
  // Snaps out of a surrogate pair; without extend the anchor follows, collapsing the selection.
  caret_ = CharacterStart(offset);
  if (!extend) anchor_ = caret_;
  ScrollCaretIntoView();
  if (OnSelectionChange) OnSelectionChange();
}

void TTextView::KeyDown(WPARAM key) {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const std::int64_t line = layout_.LineOf(caret_);
  // Vertical moves keep the caret's pixel x from its current line and take the offset OffsetAtX
  // gives for it on the target line, clamped to the first and last line.
  auto column_x = [&] {
    return CharPositions(text_, layout_.LineStart(line), caret_, widths_).back();
  };
  auto to_line = [&](std::int64_t target) {
    target = std::clamp<std::int64_t>(target, 0, layout_.LineCount() - 1);
    return OffsetAtX(text_, layout_.LineStart(target), layout_.LineEnd(target), column_x(), widths_);
  };
  switch (key) {
    // One unit back may land on a low surrogate; CharacterStart then steps to the pair's start.
    case VK_LEFT: MoveCaret(caret_ - 1, shift); break;
    case VK_RIGHT: {
      std::size_t units = 1;
      // NextUtf16 updates units from the character at the caret, so a pair is crossed whole; at
      // the end the step stays 1 and is clamped.
      if (caret_ < TextLength()) text::NextUtf16(text_, static_cast<std::size_t>(caret_), units);
      MoveCaret(caret_ + static_cast<std::int64_t>(units), shift);
      break;
    }
    case VK_UP: MoveCaret(to_line(line - 1), shift); break;
    case VK_DOWN: MoveCaret(to_line(line + 1), shift); break;
    case VK_PRIOR: MoveCaret(to_line(line - VisibleLines()), shift); break;
    case VK_NEXT: MoveCaret(to_line(line + VisibleLines()), shift); break;
    case VK_HOME: MoveCaret(ctrl ? 0 : layout_.LineStart(line), shift); break;
    case VK_END: MoveCaret(ctrl ? TextLength() : layout_.LineEnd(line), shift); break;
    case 'C':
      if (ctrl) CopySelection();
      break;
    case 'A':
      if (ctrl) {
        SelectAll();
        // SelectAll does not raise OnSelectionChange itself, so it is raised here.
        if (OnSelectionChange) OnSelectionChange();
      }
      break;
    default: break;
  }
}

void TTextView::PlaceSystemCaret() {
  // The system caret exists only between WM_SETFOCUS and WM_KILLFOCUS, so without focus there is
  // none to move.
  if (::GetFocus() != Handle()) return;
  const std::int64_t line = layout_.LineOf(caret_);
  const int x = CharPositions(text_, layout_.LineStart(line), caret_, widths_).back();
  ::SetCaretPos(kMargin + x - left_px_, static_cast<int>(line - top_line_) * line_height_);
}

void TTextView::Paint(HDC target) {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  // Drawn into a memory bitmap and copied out in one BitBlt, so the window never shows a
  // half-drawn frame.
  HDC dc = ::CreateCompatibleDC(target);
  HBITMAP bitmap = ::CreateCompatibleBitmap(target, std::max<LONG>(1, client.right),
                                            std::max<LONG>(1, client.bottom));
  HGDIOBJ old_bitmap = ::SelectObject(dc, bitmap);
  HBRUSH back = ::CreateSolidBrush(back_color_);
  ::FillRect(dc, &client, back);
  ::DeleteObject(back);
  HGDIOBJ old_font = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  // One line more than fits, so a partly shown last line is drawn too.
  const int visible = VisibleLines() + 1;
  const std::int64_t first = top_line_;
  const std::int64_t last = std::min<std::int64_t>(layout_.LineCount() - 1, first + visible - 1);
  // The highlighted stretches of the lines in view.
  std::vector<std::pair<long, long>> marks;
  // Ranges are asked once for the whole visible span; mark then only moves forward past ranges
  // ending before each line's start.
  if (HighlightRanges && !text_.empty())
    marks = HighlightRanges(static_cast<long>(layout_.LineStart(first)),
                            static_cast<long>(layout_.LineEnd(last)));
  const std::int64_t sel_from = std::min(caret_, anchor_), sel_to = std::max(caret_, anchor_);
  const COLORREF sel_text = ::GetSysColor(COLOR_HIGHLIGHTTEXT), sel_back = ::GetSysColor(COLOR_HIGHLIGHT);
  std::size_t mark = 0;
  for (std::int64_t line = first; line <= last; ++line) {
    const std::int64_t start = layout_.LineStart(line), end = layout_.LineEnd(line);
    const int y = static_cast<int>(line - first) * line_height_;
    std::vector<int> xs = CharPositions(text_, start, end, widths_);
    while (mark < marks.size() && marks[mark].first + marks[mark].second <= start) ++mark;
    // Runs of characters drawn alike: plain, highlighted or selected.
    std::int64_t i = start;
    while (i < end) {
      auto kind_of = [&](std::int64_t at) {
        // Selection wins over highlight, highlight over plain: 2, 1, 0.
        if (at >= sel_from && at < sel_to) return 2;
        for (std::size_t m = mark; m < marks.size() && marks[m].first <= at; ++m)
          if (at < marks[m].first + marks[m].second) return 1;
        return 0;
      };
      const int kind = kind_of(i);
      // The run grows while the kind stays the same, so each run is one ExtTextOutW call with one
      // colour pair.
      std::int64_t j = i + 1;
      while (j < end && kind_of(j) == kind) ++j;
      ::SetTextColor(dc, kind == 2 ? sel_text : kind == 1 ? mark_text_ : text_color_);
      ::SetBkColor(dc, kind == 2 ? sel_back : kind == 1 ? mark_back_ : back_color_);
      // xs holds each unit's x from the line start, one entry more than the line's units.
      const int x0 = kMargin + xs[static_cast<std::size_t>(i - start)] - left_px_;
      const int x1 = kMargin + xs[static_cast<std::size_t>(j - start)] - left_px_;
      RECT run{x0, y, x1, y + line_height_};
      // Tabs are drawn as the room they take.
      std::wstring shown(text_.begin() + i, text_.begin() + j);
      std::replace(shown.begin(), shown.end(), L'\t', L' ');
      std::vector<INT> dx;
      dx.reserve(shown.size());
      // Each unit's advance is the gap between its measured positions, so drawn text lines up with
      // hit-testing and the caret.
      for (std::int64_t k = i; k < j; ++k)
        dx.push_back(xs[static_cast<std::size_t>(k + 1 - start)] - xs[static_cast<std::size_t>(k - start)]);
      // Runs wholly outside the visible width are skipped.
      if (x1 >= 0 && x0 <= client.right)
        ::ExtTextOutW(dc, x0, y, ETO_OPAQUE | ETO_CLIPPED, &run, shown.data(),
                      static_cast<UINT>(shown.size()), dx.data());
      i = j;
    }
  }
  ::SelectObject(dc, old_font);
  ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

LRESULT TTextView::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SIZE:
      // With wrap a new width rewraps; without it, only the scroll pages change.
      if (word_wrap_) Relayout();
      else SyncScrollBars();
      return 0;
    case WM_VSCROLL:
      VScroll(LOWORD(wparam));
      return 0;
    case WM_HSCROLL:
      HScroll(LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL:
      // Three line steps per message in the wheel's direction, whatever the size of the delta.
      for (int i = 0; i < 3; ++i) VScroll(GET_WHEEL_DELTA_WPARAM(wparam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_GETDLGCODE:
      // Arrow keys and characters reach WM_KEYDOWN instead of moving dialog focus.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      KeyDown(wparam);
      return 0;
    case WM_SETFOCUS:
      ::CreateCaret(Handle(), nullptr, 1, line_height_);
      PlaceSystemCaret();
      ::ShowCaret(Handle());
      return 0;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ::SetFocus(Handle());
      ::SetCapture(Handle());
      dragging_ = true;
      MoveCaret(OffsetAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)),
                      (wparam & MK_SHIFT) != 0);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_ && (wparam & MK_LBUTTON))
        MoveCaret(OffsetAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)), true);
      return 0;
    case WM_LBUTTONUP:
      dragging_ = false;
      ::ReleaseCapture();
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
      // A Unicode window: the text goes out as it is; the system converts it
      // for a caller that asked narrow.
      if (wparam == 0) return 0;
      // At most wparam - 1 units plus the terminator, e.g. a 10-unit buffer takes 9.
      const std::size_t n = std::min<std::size_t>(text_.size(), wparam - 1);
      wchar_t* out = reinterpret_cast<wchar_t*>(lparam);
      std::copy_n(text_.data(), n, out);
      out[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT:
      return FALSE;  // read-only: the viewer sets its text through SetAllText
    default:
      break;
  }
  return win::PaintedControl::HandleMessage(msg, wparam, lparam);
}

}  // namespace controls

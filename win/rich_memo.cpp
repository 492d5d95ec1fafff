/*
 * Wraps the platform rich-edit window as the viewer's read-only memo, and also reads plain text
 * out of RTF. The viewer's own anchor_ and caret_ are kept beside the control because EM_EXGETSEL
 * reports only cpMin and cpMax. Caret and SelectionLength trust that stored pair only while the
 * control's range still equals it. Highlighting is lazy: Rehighlight runs after text, colour,
 * scroll, wrap and visibility changes, uncolours the ranges recorded in coloured_, and asks
 * HighlightRanges only about the lines near the view. colouring_ blocks re-entry and keeps the
 * selection moves made while colouring away from OnSelectionChange.
 */
#include "win/rich_memo.h"

#include <richedit.h>

#include <algorithm>

namespace win {

namespace {

// Loads the library that registers the "RichEdit20A" window class; the static local makes the load
// happen once, on the first call, and the module stays loaded for the process.
void LoadRichEdit() {
  static HMODULE module = ::LoadLibraryA("riched20.dll");
  (void)module;
}

// A stream of bytes handed to the control piece by piece.
struct StreamSource {
  const std::string* text;
  std::size_t pos;
};

// Stream-in callback: copies up to `size` bytes from the current position and advances it, so pos
// never passes the end; a call that reports 0 bytes ends the stream. If the control asks for 4096
// bytes at a time, 10000 bytes arrive as 4096, 4096, 1808, then 0.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* got) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), source->text->size() - source->pos);
  std::copy_n(source->text->data() + source->pos, n, buffer);
  source->pos += n;
  *got = static_cast<LONG>(n);
  return 0;
}

// Reads the text in two steps: first the precise byte length, counting CR LF pairs when `flags`
// asks for them so the buffer fits that form, then the text itself into a buffer one byte larger
// for the terminating NUL.
std::string GetText(HWND hwnd, DWORD flags) {
  GETTEXTLENGTHEX length_query{GTL_NUMBYTES | GTL_PRECISE | (flags & GT_USECRLF ? GTL_USECRLF : 0u),
                               1251};
  LRESULT length = ::SendMessageA(hwnd, EM_GETTEXTLENGTHEX,
                                  reinterpret_cast<WPARAM>(&length_query), 0);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GETTEXTEX query{};
  query.cb = static_cast<DWORD>(text.size());
  query.flags = flags;
  query.codepage = 1251;
  LRESULT got = ::SendMessageA(hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                               reinterpret_cast<LPARAM>(text.data()));
  // Cuts the string to the count the control reports, which drops the NUL; a negative result
  // becomes empty.
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, got)));
  return text;
}

}  // namespace

// The library must be loaded before the window class can be created, and the event mask must
// include ENM_SELCHANGE before HandleNotify sees selection changes.
RichMemo::RichMemo(Container* parent) : Control(parent) {
  LoadRichEdit();
  CreateHandle("RichEdit20A", "",
               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                   ES_NOHIDESEL | ES_AUTOVSCROLL | ES_SAVESEL,
               WS_EX_CLIENTEDGE);
  ::SendMessageA(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  ::SendMessageA(Handle(), EM_SETEVENTMASK, 0, ENM_SCROLL | ENM_SELCHANGE);
  SetWordWrap(true);
}

RichMemo::~RichMemo() = default;

// colouring_ stays set while the text and selection are replaced, so the resulting notifications
// skip OnSelectionChange and Rehighlight does nothing in between; coloured_ is dropped because its
// offsets describe the old text.
void RichMemo::SetAllText(const std::string& text) {
  colouring_ = true;
  coloured_.clear();
  SETTEXTEX set{ST_DEFAULT, 1251};
  ::SendMessageA(Handle(), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set),
                 reinterpret_cast<LPARAM>(text.c_str()));
  // The stored selection becomes empty at offset 0, matching the range sent next, so Caret() then
  // answers 0.
  anchor_ = caret_ = 0;
  CHARRANGE none{0, 0};
  ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
  colouring_ = false;
  Rehighlight();
}

std::string RichMemo::AllText(bool crlf) const {
  return GetText(Handle(), crlf ? GT_USECRLF : GT_DEFAULT);
}

long RichMemo::TextLength() const {
  GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1251};
  return static_cast<long>(
      ::SendMessageA(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

// While the control's range equals the stored pair, the stored caret tells which end the caret is
// on; otherwise the user changed the selection.
long RichMemo::Caret() const {
  CHARRANGE r{};
  ::SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  if (std::min(anchor_, caret_) == r.cpMin && std::max(anchor_, caret_) == r.cpMax) return caret_;
  return r.cpMax;  // a selection the user made ends at the caret
}

// Signed as anchor minus caret: after SetSelection(10, -4) the caret is 10 and the anchor 6,
// giving -4; a user's selection from 6 to 10 also gives 6 - 10 = -4.
long RichMemo::SelectionLength() const {
  CHARRANGE r{};
  ::SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  if (std::min(anchor_, caret_) == r.cpMin && std::max(anchor_, caret_) == r.cpMax)
    return anchor_ - caret_;
  return r.cpMin - r.cpMax;
}

// Both ends are clamped to [0, TextLength()], so the length read back can differ: with 50
// characters, SetSelection(5, 100) leaves the anchor at 50 and SelectionLength() at 45.
void RichMemo::SetSelection(long caret, long length) {
  long total = TextLength();
  caret_ = std::clamp(caret, 0L, total);
  anchor_ = std::clamp(caret + length, 0L, total);
  CHARRANGE r{anchor_, caret_};
  ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

int RichMemo::LineOfCaret() const {
  return static_cast<int>(::SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, Caret()));
}

int RichMemo::ColumnOfCaret() const {
  // Column is the caret offset minus its line's start offset: caret 57 on a line starting at 50
  // gives column 7.
  LRESULT start = ::SendMessageA(Handle(), EM_LINEINDEX, LineOfCaret(), 0);
  return static_cast<int>(Caret() - start);
}

int RichMemo::TopLine() const {
  return static_cast<int>(::SendMessageA(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
}

void RichMemo::SetTopLine(int line) {
  ::SendMessageA(Handle(), EM_LINESCROLL, 0, line - TopLine());
  Rehighlight();
}

int RichMemo::VisibleLines() const {
  RECT r;
  ::SendMessageA(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  HDC dc = ::GetDC(Handle());
  TEXTMETRICA tm{};
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  // Falls back to 16 pixels when the font metrics give no height, so the division never divides by
  // zero; a 400-pixel rectangle with 16-pixel lines gives 25, and at least 1 is returned.
  int line_height = tm.tmHeight > 0 ? tm.tmHeight : 16;
  return std::max(1, static_cast<int>(r.bottom - r.top) / line_height);
}

void RichMemo::ScrollCaretIntoView() {
  ::SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
  Rehighlight();
}

// Caret and length are read before the target device changes and set again afterwards, keeping the
// signed selection across the reflow; a line width of 0 wraps at the window edge, 1 stops
// wrapping.
void RichMemo::SetWordWrap(bool on) {
  word_wrap_ = on;
  long caret = Caret(), length = SelectionLength();
  ::SendMessageA(Handle(), EM_SETTARGETDEVICE, 0, on ? 0 : 1);
  SetSelection(caret, length);
  ScrollCaretIntoView();
}

void RichMemo::SetFont(HFONT font) {
  ::SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// SCF_ALL recolours every character, which already wipes the marks, so coloured_ is emptied
// instead of undone range by range.
void RichMemo::SetColors(COLORREF text, COLORREF background) {
  text_color_ = text;
  back_color_ = background;
  ::SendMessageA(Handle(), EM_SETBKGNDCOLOR, 0, background);
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  cf.crTextColor = text;
  cf.crBackColor = background;
  ::SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
  coloured_.clear();
  Rehighlight();
}

void RichMemo::SetHighlightColors(COLORREF text, COLORREF background) {
  mark_text_ = text;
  mark_back_ = background;
  Rehighlight();
}

void RichMemo::CopySelection() { ::SendMessageA(Handle(), WM_COPY, 0, 0); }

// Caret at the end and anchor at 0: the whole text, with the caret after it.
void RichMemo::SelectAll() { SetSelection(TextLength(), -TextLength()); }

std::pair<long, long> RichMemo::VisibleRange() const {
  RECT r;
  ::GetClientRect(Handle(), &r);
  POINTL top_left{0, 0}, bottom_right{r.right, r.bottom};
  long from = static_cast<long>(::SendMessageA(Handle(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&top_left)));
  long to = static_cast<long>(::SendMessageA(Handle(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&bottom_right)));
  // Whole lines, and a margin for words that reach into view.
  int last_line = static_cast<int>(::SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, to)) + 1;
  LRESULT end = ::SendMessageA(Handle(), EM_LINEINDEX, last_line + 1, 0);
  to = end < 0 ? TextLength() : static_cast<long>(end);
  int first_line = static_cast<int>(::SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, from));
  from = static_cast<long>(::SendMessageA(Handle(), EM_LINEINDEX, std::max(0, first_line - 1), 0));
  return {std::max(0L, from), std::max(from, to)};
}

// Undoes each recorded mark by selecting it and applying the plain colours; this moves the
// selection, so the caller restores it afterwards.
void RichMemo::ClearHighlights() {
  CHARFORMAT2A plain{};
  plain.cbSize = sizeof plain;
  plain.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  plain.crTextColor = text_color_;
  plain.crBackColor = back_color_;
  for (const auto& [at, length] : coloured_) {
    CHARRANGE r{at, at + length};
    ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    ::SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&plain));
  }
  coloured_.clear();
}

void RichMemo::Rehighlight() {
  // Redrawing switched back on would show a hidden control.
  if (colouring_ || !Handle() || !::IsWindowVisible(Handle())) return;
  // Set before any selection change below, so HandleNotify suppresses OnSelectionChange and nested
  // calls return at once; redraw is off so the temporary selections do not flicker.
  colouring_ = true;
  ::SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
  // Selection and scroll position are saved because marking works through EM_EXSETSEL, which may
  // move both.
  CHARRANGE saved{};
  ::SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  POINT scroll{};
  ::SendMessageA(Handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  ClearHighlights();
  // Without a HighlightRanges callback, or with empty text, the pass only removes the old marks.
  if (HighlightRanges && TextLength() > 0) {
    auto [from, to] = VisibleRange();
    CHARFORMAT2A mark{};
    mark.cbSize = sizeof mark;
    mark.dwMask = CFM_COLOR | CFM_BACKCOLOR;
    mark.crTextColor = mark_text_;
    mark.crBackColor = mark_back_;
    // Each returned (offset, length) pair is coloured and recorded, so the next pass can undo
    // exactly these characters.
    for (const auto& [at, length] : HighlightRanges(from, to)) {
      CHARRANGE r{at, at + length};
      ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
      ::SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&mark));
      coloured_.emplace_back(at, length);
    }
  }
  // Back to the viewer's selection, with the caret at its end.
  CHARRANGE back{saved.cpMin, saved.cpMax};
  // If the saved range still matches the stored pair, the stored order is used so the caret
  // returns to its own end.
  if (std::min(anchor_, caret_) == saved.cpMin && std::max(anchor_, caret_) == saved.cpMax)
    back = {anchor_, caret_};
  ::SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&back));
  ::SendMessageA(Handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  ::SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(Handle(), nullptr, FALSE);
  colouring_ = false;
}

LRESULT RichMemo::HandleNotify(NMHDR* header) {
  if (header->code == EN_SELCHANGE && !colouring_ && OnSelectionChange) OnSelectionChange();
  return 0;
}

// Rehighlight skips hidden controls, so showing the memo brings the colouring it missed.
void RichMemo::SetVisible(bool visible) {
  Control::SetVisible(visible);
  if (visible) Rehighlight();
}

void RichMemo::HandleCommand(int code) {
  if (code == EN_VSCROLL || code == EN_HSCROLL) Rehighlight();
}

// Uses a throwaway, zero-size, parentless control; the text limit is raised before streaming so
// long documents are not cut, and the window is destroyed on every path after creation.
std::string RtfPlainText(const std::string& rtf) {
  LoadRichEdit();
  HWND hidden = ::CreateWindowExA(0, "RichEdit20A", "", ES_MULTILINE, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
  if (!hidden) return {};
  ::SendMessageA(hidden, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  StreamSource source{&rtf, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStream;
  ::SendMessageA(hidden, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // A stream error gives an empty result; otherwise paragraphs are joined by CR LF.
  std::string text = stream.dwError == 0 ? GetText(hidden, GT_USECRLF) : std::string();
  ::DestroyWindow(hidden);
  return text;
}

}  // namespace win

// The viewer's read-only text: a control of our own that keeps the text and
// its line layout and draws only the lines in view, so a 50 MB file shows as
// fast as a small one. Caret and signed selection, word wrap, highlighted
// words coloured wherever they come into view, copy and select all; it
// answers WM_GETTEXT with the text it shows, as an edit control does. The
// text is UTF-16 and drawn through the wide calls, so every letter shows;
// offsets count its code units and the caret never stops inside a
// surrogate pair.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/text_layout.h"
#include "win/painted_control.h"

namespace controls {

class TTextView : public win::PaintedControl {
 public:
  explicit TTextView(win::Container* parent);
  ~TTextView() override;

  void SetAllText(std::u16string text);
  const std::u16string& AllText() const { return text_; }
  long TextLength() const { return static_cast<long>(text_.size()); }
  void Clear() { SetAllText(std::u16string()); }

  // The caret offset and the signed selection length: the selection covers
  // the characters between the caret and caret + length.
  long Caret() const { return static_cast<long>(caret_); }
  long SelectionLength() const { return static_cast<long>(anchor_ - caret_); }
  void SetSelection(long caret, long length);
  // Display lines (wrapped lines count one each); the column in characters.
  int LineOfCaret() const;
  int ColumnOfCaret() const;
  int TopLine() const { return static_cast<int>(top_line_); }
  void SetTopLine(int line);
  int VisibleLines() const;
  int LineHeight() const { return line_height_; }
  void ScrollCaretIntoView();

  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  void SetFont(HFONT font);  // not owned
  void SetColors(COLORREF text, COLORREF background);
  void SetHighlightColors(COLORREF text, COLORREF background);
  void CopySelection();
  void SelectAll();

  // The ranges (offset, length) to colour inside [from, to) of the text.
  std::function<std::vector<std::pair<long, long>>(long from, long to)> HighlightRanges;
  // The words changed: colour again what is in view.
  void Rehighlight();
  // The caret moved.
  std::function<void()> OnSelectionChange;


 private:
  void Relayout();
  void Measure();
  void Paint(HDC dc) override;
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void SyncScrollBars();
  void VScroll(int code);
  void HScroll(int code);
  void MoveCaret(std::int64_t offset, bool extend);
  std::int64_t OffsetAt(int x, int y) const;
  void KeyDown(WPARAM key);
  void PlaceSystemCaret();

  // An offset inside a surrogate pair moved to the pair's start.
  std::int64_t CharacterStart(std::int64_t offset) const;

  std::u16string text_;
  TextLayout layout_;
  CharWidths widths_;
  HFONT font_ = nullptr;
  int line_height_ = 16;
  bool word_wrap_ = true;
  std::int64_t top_line_ = 0;
  int left_px_ = 0;  // horizontal scroll without word wrap
  std::int64_t caret_ = 0, anchor_ = 0;
  bool dragging_ = false;
  COLORREF text_color_, back_color_;
  COLORREF mark_text_ = 0xFFFFFF, mark_back_ = 0;
};

}  // namespace controls

// The viewer's read-only text: the platform's rich-edit control, with the
// caret and a signed selection, the line arithmetic the viewer needs, word
// wrap, and highlighted words coloured wherever they come into view.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win/control.h"

namespace win {

class RichMemo : public Control {
 public:
  explicit RichMemo(Container* parent);
  ~RichMemo() override;

  // The whole text; lines end with CR LF. Answers WM_GETTEXT as an edit does.
  void SetAllText(const std::string& text);
  // With `crlf` the paragraphs end with CR LF (for saving); without, with
  // the single CR the control counts in its offsets.
  std::string AllText(bool crlf = false) const;
  long TextLength() const;
  void Clear() { SetAllText(""); }

  // The caret offset and the signed selection length: the selection covers
  // the characters between the caret and caret + length.
  long Caret() const;
  long SelectionLength() const;
  void SetSelection(long caret, long length);
  int LineOfCaret() const;
  int ColumnOfCaret() const;
  int TopLine() const;
  void SetTopLine(int line);
  int VisibleLines() const;
  void ScrollCaretIntoView();

  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  void SetFont(HFONT font);
  void SetColors(COLORREF text, COLORREF background);
  void SetHighlightColors(COLORREF text, COLORREF background);
  void CopySelection();
  void SelectAll();

  // The ranges (offset, length) to colour inside [from, to) of the text; the
  // memo asks again whenever another part of the text comes into view.
  std::function<std::vector<std::pair<long, long>>(long from, long to)> HighlightRanges;
  // Colours the part of the text now in view (after the words changed too).
  void Rehighlight();

  // The caret moved or the memo was clicked.
  std::function<void()> OnSelectionChange;

  void SetVisible(bool visible);
  LRESULT HandleNotify(NMHDR* header) override;
  void HandleCommand(int code) override;

 private:
  std::pair<long, long> VisibleRange() const;
  void ClearHighlights();

  bool word_wrap_ = true;
  COLORREF text_color_ = 0, back_color_ = 0xFFFFFF;
  COLORREF mark_text_ = 0xFFFFFF, mark_back_ = 0;
  long anchor_ = 0, caret_ = 0;  // the selection as the viewer set it
  std::vector<std::pair<long, long>> coloured_;
  bool colouring_ = false;
};

// The plain paragraphs (separated by CR LF) of an RTF document, read by a
// hidden rich-edit control; empty when the control rejects the document.
std::string RtfPlainText(const std::string& rtf);

}  // namespace win

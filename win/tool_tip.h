// The hints of a form's controls: one tooltip window per form, a text per
// control, and a hint that follows the mouse over parts of a control.
#pragma once

#include <windows.h>

#include <string>

namespace win {

class ToolTip {
 public:
  explicit ToolTip(HWND owner);
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  HWND Handle() const { return hwnd_; }
  // Shows `text` while the mouse rests over `control`.
  void AddTool(HWND control, const std::string& text);
  void SetText(HWND control, const std::string& text);
  std::string Text(HWND control) const;
  // The same for texts that may hold names (UTF-16, shown exactly).
  void AddToolWide(HWND control, const std::wstring& text);
  void SetTextWide(HWND control, const std::wstring& text);
  std::wstring TextWide(HWND control) const;
  // Shows the hint of `control` at once, where the mouse is.
  void PopUp();

 private:
  HWND owner_;
  HWND hwnd_;
};

}  // namespace win

// Labels, edits, push buttons and check boxes: the system's own controls with
// one handler per event.
#pragma once

#include <functional>
#include <string>

#include "win/control.h"

namespace win {

// A static text that takes the size of its caption.
class Label : public Control {
 public:
  Label(Container* parent, int left, int top, const std::string& caption);
  void SetCaption(const std::string& caption);
  // A caption that is a name (os/'s path form), shown exactly.
  void SetPathCaption(const std::string& path);
  void FontChanged() override;

 private:
  void SetCaptionWide(const std::wstring& caption);
};

class Edit : public Control {
 public:
  Edit(Container* parent, int left, int top, int width, int height);
  std::function<void()> OnChange;
  void HandleCommand(int code) override;
};

class Button : public Control {
 public:
  Button(Container* parent, int left, int top, int width, int height,
         const std::string& caption);
  std::function<void()> OnClick;
  // Sends the click as the user's would (also used by the Enter key).
  void Click();
  void SetDefaultLook(bool is_default);
  void HandleCommand(int code) override;
};

class CheckBox : public Control {
 public:
  CheckBox(Container* parent, int left, int top, int width, int height,
           const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  std::function<void()> OnClick;
  void HandleCommand(int code) override;
};

// A read-only multi-line text with scroll bars; `word_wrap` breaks long
// lines at the right edge instead of scrolling sideways.
class Memo : public Control {
 public:
  Memo(Container* parent, bool word_wrap);
  // The text with its lines ended by CR LF.
  void SetLines(const std::string& text);
  void SetColors(COLORREF text, COLORREF background);
  HBRUSH HandleCtlColor(HDC dc) override;
  ~Memo() override;

 private:
  HBRUSH brush_ = nullptr;
  COLORREF text_color_ = 0, back_color_ = 0;
};

}  // namespace win

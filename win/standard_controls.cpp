#include "win/standard_controls.h"

#include "win/form.h"

namespace win {

namespace {

// Width and height of a caption in the control's font.
SIZE CaptionExtent(HWND hwnd, const std::string& caption) {
  SIZE size{0, 0};
  HDC dc = ::GetDC(hwnd);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return size;
}

}  // namespace

Label::Label(Container* parent, int left, int top, const std::string& caption) : Control(parent) {
  SetBounds(left, top, 0, 0);
  CreateHandle("STATIC", caption, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
  // Beneath the windowed controls, as a caption painted on its parent would be.
  ::SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) {
  SetText(caption);
  SIZE size = CaptionExtent(Handle(), caption);
  SetBounds(Left(), Top(), size.cx, size.cy);
}

Edit::Edit(Container* parent, int left, int top, int width, int height) : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle("EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

void Edit::HandleCommand(int code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

Button::Button(Container* parent, int left, int top, int width, int height,
               const std::string& caption)
    : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle("BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
}

void Button::Click() {
  if (Enabled() && OnClick) OnClick();
}

void Button::SetDefaultLook(bool is_default) {
  ::SendMessageA(Handle(), BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::HandleCommand(int code) {
  if (code == BN_CLICKED) Click();
}

CheckBox::CheckBox(Container* parent, int left, int top, int width, int height,
                   const std::string& caption)
    : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle("BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
}

bool CheckBox::Checked() const {
  return ::SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
  ::SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::HandleCommand(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

}  // namespace win

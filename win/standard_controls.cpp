/*
 * Wraps the system's static, edit, button and check box controls, each creating its own window.
 * Edits, buttons and check boxes turn command notices from HandleCommand into their std::function
 * handlers. A label sizes itself to its caption, measured in its own font. The memo is a read-only
 * multi-line edit whose colours come from a brush it owns and hands back in HandleCtlColor.
 */
#include "win/standard_controls.h"

#include "os/win32_long_path.h"
#include "win/form.h"
#include "win/wide_text.h"

namespace win {

namespace {

// Width and height of a caption in the control's font.
SIZE CaptionExtent(HWND hwnd, const std::wstring& caption) {
  SIZE size{0, 0};
  HDC dc = ::GetDC(hwnd);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  // The control's font is selected so the size matches what it paints; with no font set, the DC's
  // default font is measured and nothing needs restoring.
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return size;
}

}  // namespace

Label::Label(Container* parent, int left, int top, const std::string& caption) : Control(parent) {
  // The size is zero here; SetCaption below gives the real one.
  SetBounds(left, top, 0, 0);
  CreateHandle("STATIC", caption, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
  // Beneath the windowed controls, as a caption painted on its parent would be.
  ::SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) { SetCaptionWide(TextToWide(caption)); }

void Label::SetPathCaption(const std::string& path) { SetCaptionWide(os::PathToWide(path)); }

// Rereads the text on show so the label is measured again in the new font.
void Label::FontChanged() { SetCaptionWide(WindowTextWide(Handle())); }

void Label::SetCaptionWide(const std::wstring& caption) {
  // Sized for the new text first: a static control set to a longer text
  // while still narrow paints only what fits, and the widening after it
  // left the middle unpainted.
  SIZE size = CaptionExtent(Handle(), caption);
  SetBounds(Left(), Top(), size.cx, size.cy);
  SetWindowTextWide(Handle(), caption);
  ::InvalidateRect(Handle(), nullptr, TRUE);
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
  // A disabled button ignores clicks, including ones made by calling Click directly.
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
  // BS_AUTOCHECKBOX flips the check before BN_CLICKED arrives, so OnClick reads the new state;
  // SetChecked sends no such notice.
  if (code == BN_CLICKED && OnClick) OnClick();
}

Memo::Memo(Container* parent, bool word_wrap) : Control(parent) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                ES_NOHIDESEL;
  // Without ES_AUTOHSCROLL, a multi-line edit wraps lines at its right edge.
  if (!word_wrap) style |= WS_HSCROLL | ES_AUTOHSCROLL;
  CreateHandle("EDIT", "", style, WS_EX_CLIENTEDGE);
  // Past the default 32 KB, as a viewer needs.
  ::SendMessageA(Handle(), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
}

Memo::~Memo() {
  if (brush_) ::DeleteObject(brush_);
}

void Memo::SetLines(const std::string& text) { SetText(text); }

void Memo::SetColors(COLORREF text, COLORREF background) {
  text_color_ = text;
  back_color_ = background;
  // The previous brush is freed before it is replaced; the last one is freed in the destructor.
  if (brush_) ::DeleteObject(brush_);
  brush_ = ::CreateSolidBrush(background);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH Memo::HandleCtlColor(HDC dc) {
  if (!brush_) return nullptr;
  ::SetTextColor(dc, text_color_);
  ::SetBkColor(dc, back_color_);
  return brush_;
}

}  // namespace win

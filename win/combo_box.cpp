/*
 * Wraps a drop-down combo box whose entries the control keeps in UTF-16; they are converted either
 * as text through TextToWide and TextFromWide or as names through os's path conversions. The edit
 * line inside the box is subclassed, so every key press reaches OnKeyDown and Enter stays with the
 * box instead of going to dialog navigation. Colours and change notifications come in through
 * HandleCtlColor and HandleCommand, which the form routes to this control.
 */
#include "win/combo_box.h"

#include <commctrl.h>

#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace win {

ComboBox::ComboBox(Container* parent, int visible_entries) : Control(parent) {
  // Bounds are set before the window exists because CreateHandle creates it at the stored bounds;
  // no window moves yet.
  SetBounds(0, 0, 100, 300);
  CreateHandle("COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL);
  ::SendMessageA(Handle(), CB_SETMINVISIBLE, visible_entries, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // If the box reports no edit line, edit_ stays null and no subclass is installed.
  if (::GetComboBoxInfo(Handle(), &info)) edit_ = info.hwndItem;
  // The subclass id 1 and this pointer must match the RemoveWindowSubclass call in the destructor.
  if (edit_) ::SetWindowSubclass(edit_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

ComboBox::~ComboBox() {
  if (edit_) ::RemoveWindowSubclass(edit_, EditProc, 1);
  // The brush made by SetColors belongs to the box.
  if (brush_) ::DeleteObject(brush_);
}

int ComboBox::ItemCount() const {
  return static_cast<int>(::SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

std::wstring ComboBox::WideItem(int index) const {
  LRESULT length = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
  // An index out of range gives CB_ERR and so an empty string.
  if (length == CB_ERR) return {};
  // One extra character for the terminator the control writes; the resize below drops it.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string ComboBox::Item(int index) const { return TextFromWide(WideItem(index)); }

std::vector<std::string> ComboBox::Items() const {
  std::vector<std::string> items;
  // ItemCount sends a message on every pass of the loop.
  for (int i = 0; i < ItemCount(); ++i) items.push_back(Item(i));
  return items;
}

std::vector<std::string> ComboBox::Utf8Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < ItemCount(); ++i) items.push_back(os::PathFromWide(WideItem(i)));
  return items;
}

void ComboBox::SetWideItems(const std::vector<std::wstring>& items) {
  // Replacing the list must not change the edit line.
  const std::wstring text = WindowTextWide(Handle());
  ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items)
    ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SetWindowTextWide(Handle(), text);
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  std::vector<std::wstring> wide;
  for (const std::string& item : items) wide.push_back(TextToWide(item));
  SetWideItems(wide);
}

void ComboBox::SetUtf8Items(const std::vector<std::string>& items) {
  std::vector<std::wstring> wide;
  for (const std::string& item : items) wide.push_back(os::PathToWide(item));
  SetWideItems(wide);
}

void ComboBox::SetColors(COLORREF text, COLORREF background) {
  text_color_ = text;
  back_color_ = background;
  // Only one brush is owned at a time: the old one is deleted before the new one is made.
  if (brush_) ::DeleteObject(brush_);
  brush_ = ::CreateSolidBrush(background);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH ComboBox::HandleCtlColor(HDC dc) {
  // Without a brush the system colours are used.
  if (!brush_) return nullptr;
  ::SetTextColor(dc, text_color_);
  ::SetBkColor(dc, back_color_);
  return brush_;
}

void ComboBox::HandleCommand(int code) {
  if ((code == CBN_EDITCHANGE || code == CBN_SELCHANGE) && OnChange) {
    if (code == CBN_SELCHANGE) {
      // The edit line takes the chosen entry only after this notification.
      int index = static_cast<int>(::SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
      if (index >= 0) SetWindowTextWide(Handle(), WideItem(index));
    }
    OnChange();
  }
}

LRESULT CALLBACK ComboBox::EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<ComboBox*>(data);
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter belongs to the box (it starts a search), not to the dialog keys.
      if (lparam && reinterpret_cast<MSG*>(lparam)->message == WM_KEYDOWN &&
          reinterpret_cast<MSG*>(lparam)->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS | ::DefSubclassProc(hwnd, msg, wparam, lparam);
      break;
    case WM_KEYDOWN:
      // OnKeyDown sees every key, Enter included, before Enter is swallowed below.
      if (self->OnKeyDown) self->OnKeyDown(static_cast<int>(wparam));
      // Returning 0 keeps the edit control from handling Enter itself.
      if (wparam == VK_RETURN) return 0;
      break;
    case WM_CHAR:
      if (wparam == '\r') return 0;  // no beep
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

}  // namespace win

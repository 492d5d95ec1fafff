/*
 * A tooltip window owned by a form, with one tool per control, keyed by the control's handle.
 * Adding, changing and reading a text all build the same TOOLINFOW from owner and control. The
 * narrow forms convert through Windows-1251 to the wide ones.
 */
#include "win/tool_tip.h"

#include <commctrl.h>

#include "win/wide_text.h"

namespace win {

namespace {

TOOLINFOW ToolFor(HWND owner, HWND control) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // TTF_IDISHWND makes uId the control's handle, so the tool covers the whole control.
  // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  return ti;
}

}  // namespace

ToolTip::ToolTip(HWND owner)
    : owner_(owner),
      hwnd_(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr)) {
  // Multi-line hints (the query box's) need a width.
  ::SendMessageW(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
}

ToolTip::~ToolTip() {
  // The window is owned by owner_ and is destroyed along with it, so it may already be gone here.
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

void ToolTip::AddTool(HWND control, const std::string& text) { AddToolWide(control, TextToWide(text)); }
void ToolTip::SetText(HWND control, const std::string& text) { SetTextWide(control, TextToWide(text)); }
std::string ToolTip::Text(HWND control) const { return TextFromWide(TextWide(control)); }

void ToolTip::AddToolWide(HWND control, const std::wstring& text) {
  TOOLINFOW ti = ToolFor(owner_, control);
  // lpszText is a non-const pointer, so the text is copied into a writable buffer.
  std::wstring copy = text;
  ti.lpszText = copy.data();
  ::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void ToolTip::SetTextWide(HWND control, const std::wstring& text) {
  TOOLINFOW ti = ToolFor(owner_, control);
  std::wstring copy = text;
  ti.lpszText = copy.data();
  ::SendMessageW(hwnd_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

std::wstring ToolTip::TextWide(HWND control) const {
  TOOLINFOW ti = ToolFor(owner_, control);
  // Hints longer than 1023 characters come back cut.
  wchar_t buffer[1024] = {};
  ti.lpszText = buffer;
  ::SendMessageW(hwnd_, TTM_GETTEXTW, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(&ti));
  return buffer;
}

void ToolTip::PopUp() { ::SendMessageW(hwnd_, TTM_POPUP, 0, 0); }

}  // namespace win

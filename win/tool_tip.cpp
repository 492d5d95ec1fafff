#include "win/tool_tip.h"

#include <commctrl.h>

namespace win {

namespace {

TOOLINFOA ToolFor(HWND owner, HWND control) {
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  return ti;
}

}  // namespace

ToolTip::ToolTip(HWND owner)
    : owner_(owner),
      hwnd_(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                              nullptr, ::GetModuleHandleA(nullptr), nullptr)) {
  // Multi-line hints (the query box's) need a width.
  ::SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
}

ToolTip::~ToolTip() {
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

void ToolTip::AddTool(HWND control, const std::string& text) {
  TOOLINFOA ti = ToolFor(owner_, control);
  std::string copy = text;
  ti.lpszText = copy.data();
  ::SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void ToolTip::SetText(HWND control, const std::string& text) {
  TOOLINFOA ti = ToolFor(owner_, control);
  std::string copy = text;
  ti.lpszText = copy.data();
  ::SendMessageA(hwnd_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

std::string ToolTip::Text(HWND control) const {
  TOOLINFOA ti = ToolFor(owner_, control);
  char buffer[1024] = {};
  ti.lpszText = buffer;
  ::SendMessageA(hwnd_, TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
  return buffer;
}

void ToolTip::PopUp() { ::SendMessageA(hwnd_, TTM_POPUP, 0, 0); }

}  // namespace win

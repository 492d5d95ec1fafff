#include "win/panel.h"

#include "win/form.h"
#include "win/screen.h"

namespace win {

namespace {

const char kPanelClass[] = "LvPanel";

void RegisterPanelClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Panel::WindowProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kPanelClass;
  ::RegisterClassExA(&wc);
  registered = true;
}

}  // namespace

Panel::Panel(Container* parent) : Container(parent) {
  RegisterPanelClass();
  CreateHandle(kPanelClass, "", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

LRESULT CALLBACK Panel::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
      return ForwardToForm(hwnd, msg, wparam, lparam);
    case WM_SETCURSOR:
      if (Screen::ApplyCursor()) return TRUE;
      break;
    case WM_SIZE: {
      Control* self = reinterpret_cast<Control*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      if (auto* panel = dynamic_cast<Panel*>(self)) panel->Realign();
      return 0;
    }
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace win

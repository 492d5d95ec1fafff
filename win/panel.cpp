/*
 * Registers one window class for panels and routes its messages. Child notifications go on to the
 * form, sizing realigns the panel's children, and SetBevel switches the frame through style bits.
 */
#include "win/panel.h"

#include "win/form.h"
#include "win/screen.h"

namespace win {

namespace {

const wchar_t kPanelClass[] = L"LvPanel";

void RegisterPanelClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Panel::WindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // System colour brushes are given as the colour index + 1.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kPanelClass;
  ::RegisterClassExW(&wc);
  registered = true;
}

}  // namespace

Panel::Panel(Container* parent) : Container(parent) {
  RegisterPanelClass();
  CreateHandle(kPanelClass, "", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

LRESULT CALLBACK Panel::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    // Notifications from child controls come to their parent, the panel, and ForwardToForm passes
    // them on.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CONTEXTMENU:
      return ForwardToForm(hwnd, msg, wparam, lparam);
    case WM_SETCURSOR:
      // When Screen::ApplyCursor reports that it set a cursor, returning TRUE stops the default
      // handling from resetting it.
      if (Screen::ApplyCursor()) return TRUE;
      break;
    case WM_SIZE: {
      Control* self = reinterpret_cast<Control*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      // Before WM_NCCREATE stores the user data, the cast yields null and nothing is realigned.
      if (auto* panel = dynamic_cast<Panel*>(self)) panel->Realign();
      return 0;
    }
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      // The break lets DefWindowProcW return TRUE, so window creation goes on.
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Panel::SetBevel(PanelBevel bevel) {
  // Both edge styles and the border are cleared first, so only the chosen bevel remains; None sets
  // neither.
  LONG_PTR ex = ::GetWindowLongPtrA(Handle(), GWL_EXSTYLE) & ~(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE);
  LONG_PTR style = ::GetWindowLongPtrA(Handle(), GWL_STYLE) & ~WS_BORDER;
  if (bevel == PanelBevel::Lowered) ex |= WS_EX_STATICEDGE;
  if (bevel == PanelBevel::Single) style |= WS_BORDER;
  ::SetWindowLongPtrA(Handle(), GWL_EXSTYLE, ex);
  ::SetWindowLongPtrA(Handle(), GWL_STYLE, style);
  ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  // SWP_FRAMECHANGED applies the new frame. This changes the client area, so the children are
  // realigned.
  Realign();
}

}  // namespace win

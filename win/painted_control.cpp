/*
 * Gives painted controls a registered window class whose procedure finds the control from the
 * window's user data. It paints through BeginPaint and the virtual Paint, and passes every other
 * message to HandleMessage.
 */
#include "win/painted_control.h"

#include <set>
#include <string>

namespace win {

void PaintedControl::CreatePainted(const wchar_t* class_name, LPCSTR cursor, DWORD style,
                                   DWORD ex_style) {
  // Names already registered are remembered, so RegisterClassExW runs once per class name in the
  // process.
  static std::set<std::wstring> registered;
  if (registered.insert(class_name).second) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PaintedControl::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // `cursor` is a system cursor id such as IDC_ARROW, passed where a resource name is expected.
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(cursor));
    wc.lpszClassName = class_name;
    ::RegisterClassExW(&wc);
  }
  CreateHandle(class_name, "", style, ex_style);
}

LRESULT PaintedControl::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(Handle(), msg, wparam, lparam);
}

LRESULT CALLBACK PaintedControl::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE arrives before the create call returns. The creation parameter is stored as user
  // data so later messages can find the control.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // dynamic_cast yields null when nothing is stored yet or the stored object is not a
  // PaintedControl.
  auto* self = dynamic_cast<PaintedControl*>(
      reinterpret_cast<Control*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
  // Until the window is attached to its control, and after, the system's handling.
  if (!self || self->Handle() != hwnd) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      self->Paint(dc);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    default:
      return self->HandleMessage(msg, wparam, lparam);
  }
}

}  // namespace win

/*
 * A draggable vertical bar, aligned left, that resizes one pane. WindowProc holds mouse capture
 * from button down to button up, turns each move into DragBy, and calls OnMoved once the drag
 * ends. The window class is registered on the first construction and never again in the process.
 */
#include "win/splitter.h"

#include <windowsx.h>

#include <algorithm>

namespace win {

namespace {

const wchar_t kSplitterClass[] = L"LvSplitter";

void RegisterSplitterClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Splitter::WindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kSplitterClass;
  ::RegisterClassExW(&wc);
  registered = true;
}

}  // namespace

Splitter::Splitter(Container* parent, Control* left_pane, int width, int min_size)
    : Control(parent), pane_(left_pane), min_size_(min_size) {
  RegisterSplitterClass();
  SetBounds(0, 0, width, 10);
  CreateHandle(kSplitterClass, "", WS_VISIBLE);
  SetAlign(Align::Left);
}

void Splitter::DragBy(int dx) {
  Container* parent = Parent();
  int room = parent ? parent->ClientWidth() : pane_->Width() + dx;
  // What the other aligned panes beside the left one need at least.
  int max_width = std::max(min_size_, room - Width() - min_size_);
  // std::max keeps the upper bound at least min_size_, as std::clamp needs. With room 800, bar 5
  // and min 100, the width stays within 100..695: a pane of 300 dragged by 50 becomes 350, and
  // dragged by -250 becomes 100.
  int width = std::clamp(pane_->Width() + dx, min_size_, max_width);
  pane_->SetWidth(width);
}

LRESULT CALLBACK Splitter::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = dynamic_cast<Splitter*>(
      reinterpret_cast<Control*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
  if (self) {
    switch (msg) {
      case WM_LBUTTONDOWN:
        self->dragging_ = true;
        self->drag_start_x_ = GET_X_LPARAM(lparam);
        ::SetCapture(hwnd);
        return 0;
      case WM_MOUSEMOVE:
        if (self->dragging_) {
          // The x is in the bar's own client coordinates, so dx is how far the mouse has left its
          // grip point on the bar.
          int dx = GET_X_LPARAM(lparam) - self->drag_start_x_;
          if (dx != 0) self->DragBy(dx);
        }
        return 0;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED:
        if (self->dragging_) {
          // This is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that call sends finds
          // no drag, and OnMoved fires once per drag.
          self->dragging_ = false;
          if (msg == WM_LBUTTONUP) ::ReleaseCapture();
          if (self->OnMoved) self->OnMoved();
        }
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace win

/*
 * Creates a top-level window whose messages reach the Form through a pointer stored in the
 * window's user data, set when the window is first created and cleared when it goes. Controls
 * register with the form and get numeric ids; command, notify, draw and colour messages are then
 * handed back to the control found by id or by handle. The form also keeps the minimum tracking
 * size, places context menus opened from the keyboard, and maps Esc and Enter to the cancel and
 * default buttons. ForwardToForm lets child containers pass those same messages up to the
 * top-level window that owns them.
 */
#include "win/form.h"

#include <commctrl.h>

#include <algorithm>

#include "win/application.h"
#include "win/main_menu.h"
#include "win/standard_controls.h"
#include "win/popup_menu.h"
#include "win/screen.h"

namespace win {

namespace {

const wchar_t kFormClass[] = L"LvForm";

// Posted when the window was made smaller than its minimum tracking size.
constexpr UINT kRestoreMinTrackSize = WM_APP + 0x2F1;

// Registers once per process; later forms reuse the class. CS_DBLCLKS lets the window receive
// double-click messages.
void RegisterFormClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = Form::WindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hIcon = ::LoadIconW(wc.hInstance, L"MAINICON");
  if (!wc.hIcon) wc.hIcon = ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour index plus one is the Win32 way to name that colour as a class brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  ::RegisterClassExW(&wc);
  registered = true;
}

}  // namespace

// The class must exist before CreateHandle creates a window of it, and the form is registered with
// the application only once it has a handle.
Form::Form() : Container(nullptr) {
  Application::Initialize();
  RegisterFormClass();
  CreateHandle(kFormClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  Application::RegisterForm(Handle());
}

Form::~Form() {
  Application::UnregisterForm(Handle());
  // The menu bar belongs to its owner, not to the window.
  if (main_menu_ && Handle() && ::IsWindow(Handle())) ::SetMenu(Handle(), nullptr);
  // The window goes while the form is still whole: its last messages must not
  // reach a half-destroyed object.
  if (HWND hwnd = Handle(); hwnd && ::IsWindow(hwnd)) {
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd);
  }
  // The font is freed only after the window and its controls are gone, so no control is left
  // drawing with a deleted font.
  if (font_) ::DeleteObject(font_);
}

void Form::SetFormSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

void Form::CenterOnDesktop() {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Centres within the work area, which leaves out the taskbar; a form wider than it, e.g. width
  // 2000 in a 1920 area, gives x = -40, clamped to 0 so the caption stays on screen.
  int x = work.left + (work.right - work.left - Width()) / 2;
  int y = work.top + (work.bottom - work.top - Height()) / 2;
  SetBounds(x < 0 ? 0 : x, y < 0 ? 0 : y, Width(), Height());
}

void Form::SetFont(const std::string& face, int height) {
  // A negative height asks for the character height rather than the cell height, so 12 becomes
  // -12.
  HFONT font = ::CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  // On failure the current font stays in use.
  if (!font) return;
  if (font_) ::DeleteObject(font_);
  font_ = font;
  // Controls without a window yet are skipped; FontChanged lets each one react to the new font.
  for (auto& [id, control] : controls_) {
    if (!control->Handle()) continue;
    ::SendMessageA(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    control->FontChanged();
  }
}

void Form::SetDefaultButton(Button* button) {
  // Only one button carries the default look at a time.
  if (default_button_) default_button_->SetDefaultLook(false);
  default_button_ = button;
  if (button) button->SetDefaultLook(true);
}

void Form::SetMainMenu(MainMenu* menu) {
  main_menu_ = menu;
  ::SetMenu(Handle(), menu ? menu->Handle() : nullptr);
}

void Form::Show() {
  // Layout and OnResize run before the window appears, so the first paint already shows the final
  // arrangement.
  Realign();
  if (OnResize) OnResize();
  ::ShowWindow(Handle(), SW_SHOWNORMAL);
  ::UpdateWindow(Handle());
  if (OnShow) OnShow();
}

void Form::Close() {
  // OnCloseQuery can veto by clearing the flag; otherwise the window is only hidden, and closing
  // the main form ends the application.
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  if (!can_close) return;
  ::ShowWindow(Handle(), SW_HIDE);
  if (OnClose) OnClose();
  if (Application::MainForm() == this) Application::Terminate();
}

int Form::RegisterControl(Control* control) {
  // Ids start at 100 and only grow, so an id is never reused after its control unregisters.
  int id = next_id_++;
  controls_[id] = control;
  return id;
}

void Form::UnregisterControl(int id) { controls_.erase(id); }

Control* Form::ControlById(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

Control* Form::ControlByHandle(HWND hwnd) const {
  for (auto& [id, control] : controls_)
    if (control->Handle() == hwnd) return control;
  return nullptr;
}

namespace {

// Where a menu opened from the keyboard (Shift+F10, the menu key) appears,
// in client coordinates: in a list view just below its focused row, brought
// into view, or below the header when no row has the focus; elsewhere the
// control's top-left corner.
POINT KeyboardMenuPoint(HWND control) {
  char window_class[32] = {};
  ::GetClassNameA(control, window_class, sizeof window_class);
  // Controls other than list views get their top-left corner.
  if (::lstrcmpiA(window_class, WC_LISTVIEWA) != 0) return {0, 0};
  RECT client{};
  ::GetClientRect(control, &client);
  POINT pt{0, 0};
  HWND header = reinterpret_cast<HWND>(::SendMessageA(control, LVM_GETHEADER, 0, 0));
  // The row point is never placed above a visible header's bottom edge.
  if (header && ::IsWindowVisible(header)) {
    RECT r{};
    ::GetWindowRect(header, &r);
    pt.y = r.bottom - r.top;
  }
  const int focused = static_cast<int>(::SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                      MAKELPARAM(LVNI_FOCUSED, 0)));
  if (focused >= 0) {
    ::SendMessageA(control, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused), FALSE);
    RECT row{};
    // LVM_GETITEMRECT reads which rectangle to return from the left field.
    row.left = LVIR_BOUNDS;
    if (::SendMessageA(control, LVM_GETITEMRECT, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&row))) {
      pt.x = std::clamp<LONG>(row.left, 0, client.right > 0 ? client.right - 1 : 0);
      // Keeps the point inside the client area: with client.bottom 200 and a row ending at 350, y
      // becomes 199.
      pt.y = std::clamp<LONG>(row.bottom, pt.y, client.bottom > 0 ? client.bottom - 1 : pt.y);
    }
  }
  return pt;
}

}  // namespace

void Form::ShowContextMenu(HWND source, LPARAM where) {
  // Walks from the clicked window up through its parents, so the nearest control that has a popup
  // menu shows it.
  for (HWND h = source; h && h != Handle(); h = ::GetParent(h)) {
    Control* control = ControlByHandle(h);
    if (!control || !control->GetPopupMenu()) continue;
    // The short casts keep negative screen coordinates, as on a monitor left of the primary one.
    POINT pt{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    // A position of -1 means the menu was asked for from the keyboard.
    if (where == static_cast<LPARAM>(-1) || (pt.x == -1 && pt.y == -1)) {
      pt = KeyboardMenuPoint(control->Handle());
      ::ClientToScreen(control->Handle(), &pt);
    }
    control->GetPopupMenu()->Popup(pt.x, pt.y, Handle());
    return;
  }
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      // Esc in a dialog-style window arrives as IDCANCEL with no control handle.
      if (lparam == 0 && LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == 0 && cancel_button_) {
        cancel_button_->Click();
        return 0;
      }
      // Menu commands also come with no control handle, so the menu gets them before the id
      // lookup.
      if (lparam == 0 && main_menu_ && main_menu_->Dispatch(LOWORD(wparam))) return 0;
      if (Control* c = ControlById(LOWORD(wparam))) {
        c->HandleCommand(HIWORD(wparam));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (Control* c = ControlById(static_cast<int>(header->idFrom))) return c->HandleNotify(header);
      break;
    }
    case WM_DRAWITEM:
      if (Control* c = ControlById(static_cast<int>(wparam)))
        if (c->HandleDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // The edit line of a combo box reports through the box.
      HWND child = reinterpret_cast<HWND>(lparam);
      // Walks up through parents so a child such as a combo box's edit line is coloured by its
      // owning control.
      for (HWND h = child; h && h != Handle(); h = ::GetParent(h))
        if (Control* c = ControlByHandle(h))
          if (HBRUSH brush = c->HandleCtlColor(reinterpret_cast<HDC>(wparam)))
            return reinterpret_cast<LRESULT>(brush);
      break;
    }
    case WM_INITMENUPOPUP:
      if (main_menu_ && main_menu_->Popup(reinterpret_cast<HMENU>(wparam))) return 0;
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      // A zero minimum leaves the system's own value in place.
      if (min_track_width_ > 0) info->ptMinTrackSize.x = min_track_width_;
      if (min_track_height_ > 0) info->ptMinTrackSize.y = min_track_height_;
      return 0;
    }
    case WM_CONTEXTMENU:
      ShowContextMenu(reinterpret_cast<HWND>(wparam), lparam);
      return 0;
    case DM_GETDEFID:
      // Lets the dialog manager find the button Enter should press.
      if (default_button_) return MAKELRESULT(default_button_->Id(), DC_HASDEFID);
      return 0;
    case WM_SIZE:
      // Minimizing leaves the stored bounds and the layout as they were.
      if (wparam != SIZE_MINIMIZED) {
        TakeBoundsFromWindow();
        Realign();
        if (OnResize) OnResize();
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // A window manager that sizes the window itself may pass the minimum
      // (Wine gives X window managers no minimum for a sizable window): the
      // window then goes back to it.
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      // The fix is posted so that it runs after the current size change has finished.
      if (!(pos->flags & SWP_NOSIZE) && (pos->cx < min_track_width_ || pos->cy < min_track_height_))
        ::PostMessageA(Handle(), kRestoreMinTrackSize, 0, 0);
      break;
    }
    case kRestoreMinTrackSize:
      // The size itself may already be the minimum (the system keeps to it)
      // while the window manager's frame is smaller: the frame is told again.
      if (!::IsIconic(Handle()) && !::IsZoomed(Handle())) {
        RECT r{};
        ::GetWindowRect(Handle(), &r);
        // Each side grows only up to the minimum: a 300 by 500 window with a 400 by 400 minimum
        // becomes 400 by 500.
        const int w = std::max<int>(r.right - r.left, min_track_width_);
        const int h = std::max<int>(r.bottom - r.top, min_track_height_);
        ::SetWindowPos(Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      return 0;
    case WM_MOVE:
      TakeBoundsFromWindow();
      return 0;
    case WM_SETCURSOR:
      if (Screen::ApplyCursor()) return TRUE;
      break;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(Handle(), msg, wparam, lparam);
}

// Messages that come before WM_NCCREATE find no form pointer yet and get the default handling.
LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* form = static_cast<Form*>(static_cast<Control*>(cs->lpCreateParams));
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    form->AttachHandle(hwnd);
  }
  auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!form || msg == WM_NCDESTROY) {
    // The pointer is cleared on the last message, so nothing later can reach a freed form.
    if (form && msg == WM_NCDESTROY) ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  return form->HandleMessage(msg, wparam, lparam);
}

LRESULT ForwardToForm(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Sends to the top-level ancestor; a window that is its own root gets the default handling,
  // which avoids sending the message to itself without end.
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  if (root && root != hwnd) return ::SendMessageW(root, msg, wparam, lparam);
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace win

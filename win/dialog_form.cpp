#include "win/dialog_form.h"

#include "win/application.h"

namespace win {

namespace {
DialogForm::ModalHook g_hook;
}

void DialogForm::SetModalHook(ModalHook hook) { g_hook = std::move(hook); }

DialogForm::DialogForm() {
  SetBorder(DialogBorder::Dialog);
  // The close box cancels; the window only hides (its owner keeps it).
  OnClose = [this] {
    if (result_ == 0) result_ = IDCANCEL;
  };
}

void DialogForm::SetBorder(DialogBorder border) {
  LONG_PTR style = ::GetWindowLongPtrA(Handle(), GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_POPUP | WS_BORDER | WS_DLGFRAME);
  LONG_PTR ex = ::GetWindowLongPtrA(Handle(), GWL_EXSTYLE);
  ex &= ~static_cast<LONG_PTR>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  switch (border) {
    case DialogBorder::Sizeable:
      style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
      break;
    case DialogBorder::Dialog:
      style |= WS_CAPTION | WS_SYSMENU;
      ex |= WS_EX_DLGMODALFRAME;
      break;
    case DialogBorder::None:
      style |= WS_POPUP;
      break;
  }
  ::SetWindowLongPtrA(Handle(), GWL_STYLE, style);
  ::SetWindowLongPtrA(Handle(), GWL_EXSTYLE, ex);
  ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DialogForm::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
  SetFormSize(r.right - r.left, r.bottom - r.top);
}

void DialogForm::CenterOn(HWND owner) {
  RECT area;
  if (!owner || !::GetWindowRect(owner, &area)) {
    CenterOnDesktop();
    return;
  }
  int x = area.left + (area.right - area.left - Width()) / 2;
  int y = area.top + (area.bottom - area.top - Height()) / 2;
  SetBounds(x < 0 ? 0 : x, y < 0 ? 0 : y, Width(), Height());
}

void DialogForm::EndModal(int result) {
  result_ = result;
  // While shown modally the dialog goes in ShowModal, once its owner can take
  // the activation back: hidden here, the window manager would look for a
  // window to activate while the owner is still disabled and find none.
  if (Handle() && !in_modal_) ::ShowWindow(Handle(), SW_HIDE);
}

int DialogForm::ShowModal(HWND owner) {
  result_ = 0;
  in_modal_ = true;
  ::SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  CenterOn(owner);
  const bool owner_was_enabled = owner && ::IsWindowEnabled(owner);
  if (owner_was_enabled) ::EnableWindow(owner, FALSE);
  Show();
  // Opened by the user, so it is the active window (its owner is disabled).
  ::SetForegroundWindow(Handle());
  ::SetActiveWindow(Handle());
  // The keyboard goes to the dialog: its first control takes the focus.
  if (HWND first = ::GetNextDlgTabItem(Handle(), nullptr, FALSE)) ::SetFocus(first);
  else ::SetFocus(Handle());
  if (g_hook) {
    g_hook(*this);
  } else {
    while (result_ == 0 && !Application::Terminated()) {
      ::WaitMessage();
      Application::ProcessMessages();
    }
  }
  if (result_ == 0) result_ = IDCANCEL;
  if (owner_was_enabled) ::EnableWindow(owner, TRUE);
  // The owner becomes the active and foreground window before the dialog
  // goes, so the keyboard comes back to it (not to whatever the window
  // manager would pick).
  if (owner) {
    ::SetForegroundWindow(owner);
    ::SetActiveWindow(owner);
  }
  ::ShowWindow(Handle(), SW_HIDE);
  if (owner) ::SetActiveWindow(owner);
  in_modal_ = false;
  return result_;
}

}  // namespace win

#include "win/application.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <vector>

#include "os/win32_long_path.h"
#include "win/form.h"
#include "win/main_menu.h"

namespace win {

namespace {

std::string g_title;
bool g_terminated = false;
Form* g_main_form = nullptr;
std::vector<HWND> g_forms;
// A key went down while Alt was held: the release of Alt that follows ends
// that combination and is not a press of Alt alone.
bool g_alt_shortcut_taken = false;

bool IsAltRelease(const MSG& msg) {
  return (msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP) && msg.wParam == VK_MENU;
}

}  // namespace

void Application::Initialize() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                           ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  ::OleInitialize(nullptr);
}

void Application::SetTitle(const std::string& title) { g_title = title; }
const std::string& Application::Title() { return g_title; }

std::string Application::ExeName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD got = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return os::PathFromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

void Application::Dispatch(MSG& msg) {
  // A key pressed with Alt held (a shortcut, usually) means the release of
  // Alt that follows is not a press of Alt alone, and must not put the menu
  // bar into menu mode: the default window procedure would think so when the
  // key went to an accelerator instead of to it, and the menu loop would then
  // hold the command (which runs the messages while it works) and take the
  // next keys. The flag is set before the accelerator runs for that reason.
  if (IsAltRelease(msg) && g_alt_shortcut_taken) {
    g_alt_shortcut_taken = false;
    return;
  }
  const bool fresh_press = (msg.lParam & (1L << 30)) == 0;
  if (msg.message == WM_SYSKEYDOWN && msg.wParam != VK_MENU) g_alt_shortcut_taken = true;
  else if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && fresh_press)
    g_alt_shortcut_taken = false;
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && std::find(g_forms.begin(), g_forms.end(), root) != g_forms.end()) {
    auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrA(root, GWLP_USERDATA));
    if (form && form->GetMainMenu()) {
      HACCEL accel = form->GetMainMenu()->Accelerators();
      if (accel && ::TranslateAcceleratorW(root, accel, &msg)) return;
    }
    if (::IsDialogMessageW(root, &msg)) return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

void Application::Run(Form& main_form) {
  g_main_form = &main_form;
  main_form.Show();
  MSG msg;
  while (!g_terminated) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      g_terminated = true;
      break;
    }
    Dispatch(msg);
  }
  g_main_form = nullptr;
}

void Application::ProcessMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      g_terminated = true;
      return;
    }
    Dispatch(msg);
  }
}

void Application::Terminate() {
  g_terminated = true;
  ::PostQuitMessage(0);
}

bool Application::Terminated() { return g_terminated; }
Form* Application::MainForm() { return g_main_form; }

void Application::RegisterForm(HWND hwnd) {
  if (hwnd) g_forms.push_back(hwnd);
}

void Application::UnregisterForm(HWND hwnd) {
  g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), hwnd), g_forms.end());
}

}  // namespace win

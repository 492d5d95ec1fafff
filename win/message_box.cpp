/*
 * Shows message boxes through MessageBoxW, converting the text either as plain text or as a path.
 * When a hook has been set with SetMessageBoxHook, the hook answers instead. The hook is one
 * global shared by every box.
 */
#include "win/message_box.h"

#include "win/application.h"
#include "os/win32_long_path.h"
#include "win/form.h"
#include "win/wide_text.h"

namespace win {

namespace {
MessageBoxHook g_hook;
}

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }

int MessageBoxText(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  // With a hook set nothing is shown, and the hook's return value is the result.
  if (g_hook) return g_hook(text, caption, flags);
  return ::MessageBoxW(owner, TextToWide(text).c_str(), TextToWide(caption).c_str(), flags);
}

int MessageBoxPath(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  if (g_hook) return g_hook(text, caption, flags);
  return ::MessageBoxW(owner, os::PathToWide(text).c_str(), TextToWide(caption).c_str(), flags);
}

namespace {

// A box under the application's title, owned by its main window.
void ShowApplicationBox(const std::string& text, UINT flags) {
  Form* main = Application::MainForm();
  // Without a main form, the active window owns the box.
  HWND owner = main ? main->Handle() : ::GetActiveWindow();
  MessageBoxText(owner, text, Application::Title(), flags);
}

}  // namespace

void ShowMessage(const std::string& text) { ShowApplicationBox(text, MB_OK); }

void ShowPathMessage(const std::string& text) {
  Form* main = Application::MainForm();
  // Makes the same owner choice as ShowApplicationBox, but calls MessageBoxPath so the text is
  // converted as a path.
  MessageBoxPath(main ? main->Handle() : ::GetActiveWindow(), text, Application::Title(), MB_OK);
}

void ShowErrorMessage(const std::string& text) { ShowApplicationBox(text, MB_OK | MB_ICONERROR); }

}  // namespace win

// Message boxes. Tests answer them through a hook so that none blocks a run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

// Answers a message box instead of showing it: gets the text, the caption and
// the MB_* flags, returns the button (IDOK, IDYES, ...).
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
void SetMessageBoxHook(MessageBoxHook hook);

int MessageBoxText(HWND owner, const std::string& text, const std::string& caption, UINT flags);
// A plain box with an OK button under the application's title.
void ShowMessage(const std::string& text);
// The same with the error sign.
void ShowErrorMessage(const std::string& text);

}  // namespace win

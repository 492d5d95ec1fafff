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
// A box whose text names a file: the text is in os/'s path form (its fixed
// words lifted with text::PathFromText) and shows every letter of the name.
// The hook gets the text as given.
int MessageBoxPath(HWND owner, const std::string& text, const std::string& caption, UINT flags);
// A plain box with an OK button under the application's title.
void ShowMessage(const std::string& text);
// A plain box whose text names files (os/'s path form).
void ShowPathMessage(const std::string& text);
// The same with the error sign.
void ShowErrorMessage(const std::string& text);

}  // namespace win

// Windows-1251 text and names on their way into and out of Unicode windows.
// Texts the system defines (captions, menu items, the query) are
// Windows-1251 bytes; names are paths (os/'s form) and go through
// os::PathToWide so every letter survives.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

// Windows-1251 text as UTF-16, and back (letters Windows-1251 lacks become '?').
std::wstring TextToWide(std::string_view cp1251);
std::string TextFromWide(std::wstring_view wide);

// A window's whole text in UTF-16, and setting it.
std::wstring WindowTextWide(HWND hwnd);
void SetWindowTextWide(HWND hwnd, const std::wstring& text);

}  // namespace win

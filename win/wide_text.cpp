/*
 * Converts between Windows-1251 bytes and UTF-16: each conversion first asks for the length, then
 * fills a string of exactly that size. Also reads and sets a window's text in UTF-16.
 */
#include "win/wide_text.h"

#include <algorithm>

namespace win {

namespace {

constexpr UINT kTextCodePage = 1251;

}  // namespace

std::wstring TextToWide(std::string_view cp1251) {
  // Empty input returns at once, since the call fails for a length of zero; a failed count of 0
  // also gives an empty string.
  if (cp1251.empty()) return std::wstring();
  const int size = static_cast<int>(cp1251.size());
  const int n = ::MultiByteToWideChar(kTextCodePage, 0, cp1251.data(), size, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) ::MultiByteToWideChar(kTextCodePage, 0, cp1251.data(), size, w.data(), n);
  return w;
}

std::string TextFromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(kTextCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0) ::WideCharToMultiByte(kTextCodePage, 0, wide.data(), size, s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring WindowTextWide(HWND hwnd) {
  if (!hwnd) return std::wstring();
  const int length = ::GetWindowTextLengthW(hwnd);
  // One extra place holds the terminator GetWindowTextW writes. The string is then cut to the
  // count actually copied, such as 3 for "Abc".
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, got)));
  return text;
}

void SetWindowTextWide(HWND hwnd, const std::wstring& text) {
  if (hwnd) ::SetWindowTextW(hwnd, text.c_str());
}

}  // namespace win

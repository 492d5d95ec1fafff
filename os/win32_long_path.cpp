/*
 * Converts between the program's UTF-8 paths and UTF-16. For the file API, WidePath switches long
 * paths to the "\\?\" form. Both conversions measure the size first, then convert into a string of
 * exactly that size. A failed measurement yields an empty string.
 */
#include "os/win32_long_path.h"

#include <windows.h>

#include "os/path.h"

namespace os {

std::wstring PathToWide(std::string_view path) {
  if (path.empty()) return std::wstring();
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), w.data(), n);
  return w;
}

std::string PathFromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n, nullptr,
                          nullptr);
  return s;
}

std::wstring WidePath(const std::string& path) {
  // Folders must leave room for an 8.3 name below them: 248 is the limit
  // CreateDirectory keeps, so anything from there on takes the long form.
  constexpr std::size_t kPlainLimit = 248;
  std::wstring w = PathToWide(path);
  // Paths under the limit, and paths already in "\\?\" form, are passed through unchanged.
  if (w.size() < kPlainLimit || w.rfind(L"\\\\?\\", 0) == 0) return w;
  const DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return w;
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  // If the path cannot be made absolute, the plain form is returned.
  if (got == 0 || got >= n) return w;
  full.resize(got);
  // The "\\?\" form skips the system's own path cleanup, so forward slashes have to be turned into
  // backslashes here.
  for (wchar_t& c : full)
    if (c == L'/') c = L'\\';
  // "\\srv\sh\f" becomes "\\?\UNC\srv\sh\f". "C:\f" becomes "\\?\C:\f".
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace os

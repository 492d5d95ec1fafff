#include "os/win32_long_path.h"

#include <windows.h>

namespace os {

namespace {

std::wstring Widen(const std::string& s) {
  if (s.empty()) return std::wstring();
  const int n = ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

}  // namespace

std::wstring WidePath(const std::string& path) {
  // Folders must leave room for an 8.3 name below them: 248 is the limit
  // CreateDirectory keeps, so anything from there on takes the long form.
  constexpr std::size_t kPlainLimit = 248;
  std::wstring w = Widen(path);
  if (w.size() < kPlainLimit || w.rfind(L"\\\\?\\", 0) == 0) return w;
  const DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return w;
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return w;
  full.resize(got);
  for (wchar_t& c : full)
    if (c == L'/') c = L'\\';
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace os

/*
 * Makes a comparison key from a UTF-8 name. The name is converted to UTF-16 and upper-cased with
 * the invariant locale. If the mapping changes the length, the original case is kept. Each unit is
 * stored as two bytes, high byte first, so "a" becomes 0x00 0x41, and byte order matches unit
 * order.
 */
#include <windows.h>

#include "os/name_key.h"
#include "os/win32_long_path.h"

namespace os {

std::string NameKey(std::string_view utf8) {
  std::wstring wide = PathToWide(utf8);
  if (!wide.empty()) {
    // Upper case maps each unit to one unit: the length stays.
    std::wstring upper(wide.size(), L'\0');
    const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                                  upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (n == static_cast<int>(wide.size())) wide = std::move(upper);
  }
  std::string key;
  key.reserve(wide.size() * 2);
  for (wchar_t unit : wide) {
    key += static_cast<char>((unit >> 8) & 0xFF);
    key += static_cast<char>(unit & 0xFF);
  }
  return key;
}

}  // namespace os

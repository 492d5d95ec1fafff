/*
 * Loads a module as data only, without running it, and reads its string resources with ids first
 * through last. Reading stops at the first missing or empty id. Error dialogs are off only while
 * the module loads. Each string is limited to max_len characters and never more than 63: max_len
 * 10 gives a buffer count of 11, and the terminator takes one place.
 */
#include <windows.h>

#include "os/module_strings.h"
#include "os/win32_long_path.h"

namespace os {

std::vector<std::string> ReadModuleStrings(const std::string& path, unsigned first, unsigned last,
                                           unsigned max_len) {
  std::vector<std::string> out;
  UINT old_mode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = ::LoadLibraryExW(PathToWide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ::SetErrorMode(old_mode);
  if (!module) return out;
  for (unsigned id = first; id <= last; ++id) {
    // The strings are texts (Windows-1251), not paths.
    char buf[64] = {0};
    int len = ::LoadStringA(module, id, buf, static_cast<int>(max_len + 1 < sizeof buf ? max_len + 1 : sizeof buf));
    if (len <= 0) break;
    out.emplace_back(buf, static_cast<std::size_t>(len));
  }
  ::FreeLibrary(module);
  return out;
}

}  // namespace os

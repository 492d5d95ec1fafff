#include <windows.h>
#include <shellapi.h>

#include "os/command_line.h"

namespace os {

bool ArgumentFitsCodePage(int index) {
  int count = 0;
  LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!args) return true;
  bool fits = true;
  if (index >= 0 && index < count) {
    const wchar_t* arg = args[index];
    const int length = lstrlenW(arg);
    if (length > 0) {
      BOOL replaced = FALSE;
      const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, arg, length, nullptr, 0, nullptr, &replaced);
      fits = n > 0 && !replaced;
    }
  }
  ::LocalFree(args);
  return fits;
}

}  // namespace os

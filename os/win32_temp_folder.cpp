/*
 * Returns the temporary folder with a trailing separator. If a call returns zero or a length too
 * long for the buffer, it falls back to the Windows folder, and then to C:\.
 */
#include <windows.h>

#include "os/path.h"
#include "os/temp_folder.h"
#include "os/win32_long_path.h"

namespace os {

std::string TempFolder() {
  wchar_t buffer[MAX_PATH + 2];
  DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length >= MAX_PATH + 2) {
    length = ::GetWindowsDirectoryW(buffer, MAX_PATH + 2);
    if (length == 0 || length >= MAX_PATH + 2) return "C:\\";
  }
  return WithTrailingSeparator(PathFromWide(std::wstring_view(buffer, length)));
}

}  // namespace os

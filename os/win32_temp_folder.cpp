#include <windows.h>

#include "os/path.h"
#include "os/temp_folder.h"

namespace os {

std::string TempFolder() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length >= sizeof buffer) {
    length = GetWindowsDirectoryA(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return "C:\\";
  }
  return WithTrailingSeparator(std::string(buffer, length));
}

}  // namespace os

/*
 * Changes the working directory through the wide-character API, converting the narrow path first.
 */
#include <windows.h>

#include "os/current_directory.h"
#include "os/win32_long_path.h"

namespace os {

bool SetCurrentDirectoryTo(const std::string& path) {
  return ::SetCurrentDirectoryW(PathToWide(path).c_str()) != 0;
}

}  // namespace os

/*
 * Copies a file over its destination, replacing a file already there.
 */
#include <windows.h>

#include "os/file_copy.h"
#include "os/win32_long_path.h"

namespace os {

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return ::CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), FALSE) != 0;
}

}  // namespace os

#include <windows.h>

#include "os/file_copy.h"

namespace os {

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

}  // namespace os

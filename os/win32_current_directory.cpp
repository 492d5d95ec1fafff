#include <windows.h>

#include "os/current_directory.h"

namespace os {

bool SetCurrentDirectoryTo(const std::string& path) { return ::SetCurrentDirectoryA(path.c_str()) != 0; }

}  // namespace os

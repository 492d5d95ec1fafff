/*
 * Changes the process's working directory with chdir and reports whether it succeeded.
 */
#include <unistd.h>

#include "os/current_directory.h"

namespace os {

bool SetCurrentDirectoryTo(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace os

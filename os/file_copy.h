// Copying one file, as the result list's "copy to" command does.
#pragma once

#include <string>

namespace os {

// Copies a file, replacing the target.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace os

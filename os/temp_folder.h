// The system temporary folder, in the platform's narrow path form.
#pragma once

#include <string>

namespace os {

// The user's temporary folder with a trailing separator: GetTempPathW on
// Windows (so a user name in any letters keeps them), TMPDIR or /tmp
// elsewhere. Never empty.
std::string TempFolder();

}  // namespace os

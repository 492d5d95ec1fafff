// The system temporary folder, in the platform's narrow path form.
#pragma once

#include <string>

namespace os {

// The user's temporary folder with a trailing separator: GetTempPathA on
// Windows (ANSI, so a Cyrillic user name keeps its letters), TMPDIR or /tmp
// elsewhere. Never empty.
std::string TempFolder();

}  // namespace os

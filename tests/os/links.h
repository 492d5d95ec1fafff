// Making links for the tests: symbolic links on POSIX; on Windows symbolic
// links where the system allows them, else junctions (folders only).
#pragma once

#include <string>

// A link at `at` to `target`; false with the reason in `why`.
bool MakeLink(const std::string& target, const std::string& at, bool folder, std::string& why);

// Removes a link MakeLink made (the link only); false when it is still there.
bool RemoveLink(const std::string& at);

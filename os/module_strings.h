// String resources of an executable file, read without running it.
#pragma once

#include <string>
#include <vector>

namespace os {

// Strings `first`..`last` of the file's string table, each cut to `max_len`
// characters, stopping at the first that is missing or empty. Empty on hosts
// that cannot load Windows modules, and for files that are not modules.
std::vector<std::string> ReadModuleStrings(const std::string& path, unsigned first, unsigned last,
                                           unsigned max_len);

}  // namespace os

/*
 * Returns no strings for any module and identifiers.
 */
#include "os/module_strings.h"

namespace os {

std::vector<std::string> ReadModuleStrings(const std::string&, unsigned, unsigned, unsigned) {
  return {};
}

}  // namespace os

/*
 * Returns the name itself as its key, so names compare exactly as their bytes, with case kept.
 */
#include "os/name_key.h"

namespace os {

std::string NameKey(std::string_view utf8) { return std::string(utf8); }

}  // namespace os

// Names as the file system compares them.
#pragma once

#include <string>
#include <string_view>

namespace os {

// A UTF-8 name or path in the form the file system compares it: two with the
// same key stand for one file there. Windows: its UTF-16 units upper-cased
// as the system upper-cases file names, each as two bytes, the high one
// first (so keys sort as an NTFS folder lists its names). POSIX: the name
// itself.
std::string NameKey(std::string_view utf8);

}  // namespace os

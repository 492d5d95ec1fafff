// The wide form of a path for the Windows file API: the program's narrow
// path (ANSI code page) in UTF-16, in the "\\?\" form (made absolute) once it
// is too long for the plain form, so targets past 260 characters can be made.
#pragma once

#include <string>

namespace os {

std::wstring WidePath(const std::string& path);

}  // namespace os

// The wide form of a path for the Windows file API and for controls that show
// names through their wide messages. The narrow side is the program's path
// form (os::kPathsAreUtf8 says which bytes those are); every conversion
// between the two goes through here.
#pragma once

#include <string>
#include <string_view>

namespace os {

// The path in UTF-16, in the "\\?\" form (made absolute) once it is too long
// for the plain form, so targets past 260 characters can be reached.
std::wstring WidePath(const std::string& path);

// Plain conversions, no long form: for captions, list rows, dialogs.
std::wstring PathToWide(std::string_view path);
std::string PathFromWide(std::wstring_view wide);

}  // namespace os

// Where a path meets the system's text (Windows-1251): a list file, an INI
// value, a caption or message drawn from Windows-1251 bytes, the query box.
// Paths are os/'s form (see os::kPathsAreUtf8); the conversions for both
// directions live here and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The path as Windows-1251 text; letters Windows-1251 lacks become '?'.
std::string PathToText(std::string_view path);
// Whether PathToText keeps every letter of the path.
bool PathFitsText(std::string_view path);
// Windows-1251 text (typed, or read from an old list or settings file) as a path.
std::string PathFromText(std::string_view cp1251);

}  // namespace text

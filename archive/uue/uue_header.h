// The "begin" line of a uuencoded or xxencoded file, the only header the
// format has: for detection, the listing and the reader alike.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// "begin", one space, a mode of one to four octal digits ("644", "0644",
// "444", "755"), one space, then the name: the rest of the line (it may hold
// blanks), trailing blanks and CR trimmed, at most 255 characters kept. False
// for any other line and for a line without a name. `line` ends at its LF
// or before it.
bool ParseUueBeginLine(std::string_view line, std::string& name);

}  // namespace archive

// The program's own command line, as the platform received it.
#pragma once

namespace os {

// Whether argument `index` of main's argv (0 is the program) came through the
// ANSI code page without a character being replaced. On Windows the runtime
// turns characters the code page lacks into '?' before main sees them, so
// this looks at the UTF-16 command line; POSIX hosts hand over the bytes as
// they are and answer true (their text is checked by the caller).
bool ArgumentFitsCodePage(int index);

}  // namespace os

// The program's own command line, in the path form (UTF-8).
#pragma once

#include <string>
#include <vector>

namespace os {

// The arguments of main (0 is the program) as UTF-8. On Windows they are read
// from the UTF-16 command line, since the runtime's argv has turned every
// character the ANSI code page lacks into '?' (or a look-alike); POSIX hosts
// hand over argv's bytes as they are.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace os

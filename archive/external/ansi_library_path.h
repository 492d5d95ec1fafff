// Paths at the narrow (ANSI) entry points of the archive libraries: on
// Windows those take and give archive and folder names in the ANSI code page
// (Windows-1251); elsewhere a path goes as it is.
#pragma once

#include <string>

namespace archive {

// The path as such a library takes it; empty when it holds a letter the
// ANSI code page cannot carry (the library cannot be handed it then).
std::string ToAnsiLibraryPath(const std::string& path);
// A name such a library hands back, as a path.
std::string FromAnsiLibraryPath(const std::string& library_path);

}  // namespace archive

// Confining stored entry names to the extraction folder.
#pragma once

#include <string>

namespace archive {

enum class NameRules { kPosix, kWindows };
#ifdef _WIN32
constexpr NameRules kHostNameRules = NameRules::kWindows;
#else
constexpr NameRules kHostNameRules = NameRules::kPosix;
#endif

// The relative path (platform separators `sep`) that a stored name may be
// written to: split at "/" and "\"; a leading drive ("C:"), empty, "." and ".."
// components are dropped. Windows rules also strip trailing dots and spaces,
// turn ":", "*", "?", "\"", "<", ">", "|" and control characters into "_",
// and put "_" before device names (CON, PRN, AUX, NUL, COM0-9, LPT0-9,
// COM and LPT with a superscript 1, 2 or 3, CONIN$, CONOUT$, CLOCK$, with or
// without an extension). With `keep_dirs` false only
// the last component is kept. The result never starts with a separator and
// never climbs out of the folder it is joined to; it is empty when nothing is
// left.
std::string ConfineStoredPath(const std::string& stored, bool keep_dirs, char sep,
                              NameRules rules = kHostNameRules);

}  // namespace archive

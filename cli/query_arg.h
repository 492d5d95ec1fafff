// The query at the command line's edge: it must survive the trip into
// Windows-1251, or the characters it loses would become "?" wildcards.
#pragma once

#include <string>

namespace cli {

// Index in main's argv of argument 0 of a command (program, command name).
inline constexpr int kCommandArgOffset = 2;

// Whether the argument (UTF-8, os::CommandLineArguments) holds only
// characters Windows-1251 can hold, in well-formed text.
bool QueryFitsCodePage(const char* arg);

// The refusal printed for such a query.
inline constexpr const char* kQueryRefusal =
    "the query holds characters the Windows-1251 code page lacks (or broken UTF-8); they would match any "
    "character, so the query is refused\n";

}  // namespace cli

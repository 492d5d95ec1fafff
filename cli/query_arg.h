// The query at the command line's edge: well-formed UTF-8 that at least one
// of the chosen code pages can hold.
#pragma once

#include <string>

#include "engine/search_request.h"

namespace cli {

// Index in main's argv of argument 0 of a command (program, command name).
inline constexpr int kCommandArgOffset = 2;

// Whether the argument (UTF-8, os::CommandLineArguments) is well-formed UTF-8.
bool QueryIsUtf8(const char* arg);

// The refusals printed for a query that is not.
inline constexpr const char* kQueryRefusal = "the query is not well-formed UTF-8, so it is refused\n";
inline constexpr const char* kQueryCodePageRefusal =
    "the query holds letters none of the chosen code pages can hold (a single-byte code page holds "
    "only what Windows-1251 holds; add utf8 or uni to --cp), so it is refused\n";

// False, with the refusal written to stderr, when no chosen code page can
// hold the request's query.
bool QueryFitsChosenPages(const engine::SearchRequest& request);

}  // namespace cli

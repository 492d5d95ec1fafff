// Matching stored names against FileSpec masks.
#pragma once

#include <string>

#include "archive/arc_types.h"

namespace archive {

// Wildcard test: "*" any run of characters (separators included), "?" exactly
// one character, a "?" right after a "*" is absorbed by it, other characters
// compare without regard to case; a mask ending in "." matches a name without
// an extension.
bool WildcardMatch(const std::string& mask, const std::string& name);

// The extraction rule: each non-empty line in order; whole-name equality,
// folder parts with RecurseDirs, the retry with "." appended (written back
// into the line), and the exclusion list. An empty list selects nothing.
bool MatchFileSpec(TStrings& spec, const std::string& name, bool recurse_dirs,
                   const TStrings& exclude);

// The listing rule: for each line, a name without "." gets one when the line
// has one; the whole name is tested.
bool MatchListingSpec(const TStrings& spec, const std::string& name);

// Folder part of a name: up to the last "\", "/" or ":" with a separator
// added; empty when there is none. A bare "X:" stays whole.
std::string FolderPart(const std::string& name);

}  // namespace archive

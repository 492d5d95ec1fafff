// Letters of UTF-8 names compared without regard to case, as Windows compares
// file names: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (with the
// letters of Ukrainian, Belarusian, Kazakh, Tatar and the other languages
// written in it).
#pragma once

#include <string>
#include <string_view>

namespace text {

// The small letter of a capital one of those scripts; anything else as it is.
char32_t FoldCase(char32_t c);

// The characters of a UTF-8 name, each through FoldCase. A byte that is not
// part of well-formed UTF-8 becomes U+DC00 + the byte (a lone surrogate, which
// no well-formed name yields), so it matches only that same byte.
std::u32string FoldedName(std::string_view utf8);
// The same into `out` (its storage reused, for names matched one by one).
void FoldName(std::string_view utf8, std::u32string& out);

}  // namespace text

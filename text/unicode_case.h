// Case of letters in today's text (UTF-8 and UTF-16): Unicode's simple case
// mappings for Latin, Greek and Cyrillic (every language written in it),
// restricted to pairs whose forms take the same number of UTF-8 bytes, so a
// pattern and every text it matches have one length per character.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The simple case folding: 'Ё' and 'ё' give 'ё', 'Σ' and 'ς' give 'σ', 'µ' gives 'μ'.
char32_t SimpleFold(char32_t c);
char32_t SimpleUpper(char32_t c);
char32_t SimpleLower(char32_t c);

// Every character of a UTF-8 text through SimpleUpper / SimpleLower; bytes
// that start no well-formed character are kept as they are.
std::string Utf8Upper(std::string_view utf8);
std::string Utf8Lower(std::string_view utf8);

// Every character whose simple folding is `folded`, `folded` itself first.
std::u32string CaseVariants(char32_t folded);

}  // namespace text

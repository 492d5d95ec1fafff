// Conversion between Windows-1251 and UTF-8, for the edges that speak UTF-8
// (the command line and terminal on POSIX hosts, test sources).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The byte order mark before the text of a file written in UTF-8 where
// files of its kind are otherwise Windows-1251 (list and settings files).
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Appends the UTF-8 form of a character (up to U+10FFFF).
void AppendUtf8(std::string& out, std::uint32_t cp);
// Reads the character that starts at utf8[at]: its code point and its length
// in bytes. False, with a length of 1, for a byte that starts no well-formed
// character: a cut sequence, an overlong form (an ASCII separator in
// disguise), a surrogate, a code point past U+10FFFF or a stray byte.
bool NextUtf8(std::string_view utf8, std::size_t at, char32_t& cp, std::size_t& length);
// Every character well-formed (NextUtf8); the empty text is.
bool IsWellFormedUtf8(std::string_view utf8);

std::string Cp1251ToUtf8(std::string_view cp1251);
// Characters Windows-1251 does not hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1251(std::string_view utf8);
// Well-formed UTF-8 (shortest forms, no surrogates) whose every character
// Windows-1251 holds. The empty text is.
bool IsCp1251Utf8(std::string_view utf8);

}  // namespace text

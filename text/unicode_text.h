// The viewer's text is UTF-16 (std::u16string in portable code, the wide
// Windows calls at the window). These are its edges: Windows-1251 and UTF-8
// into it, and UTF-8 out of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char16_t kReplacementChar = 0xFFFD;

inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Every Windows-1251 byte as its character (the one unused byte 0x98 as U+FFFD).
std::u16string Cp1251ToUtf16(std::string_view cp1251);
// UTF-8 as UTF-16: characters past U+FFFF as surrogate pairs, every byte
// that starts no well-formed character (a cut or overlong sequence, a
// surrogate, a stray continuation byte) as one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// UTF-16 as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The character that starts at text[at] and how many units it takes: a
// surrogate pair is one character of two units; a lone surrogate stands
// for itself (one unit).
char32_t NextUtf16(std::u16string_view text, std::size_t at, std::size_t& units);
// The character that ends just before text[end] (end > 0) and its units.
char32_t PreviousUtf16(std::u16string_view text, std::size_t end, std::size_t& units);
// Characters in text[from, to): a surrogate pair counts once.
std::size_t CountCharacters(std::u16string_view text, std::size_t from, std::size_t to);

// Whether `bytes` are well-formed UTF-8 (a sequence cut by the end of the
// text allowed) holding at least one letter beyond ASCII.
bool IsUtf8WithLetters(std::string_view bytes);

}  // namespace text

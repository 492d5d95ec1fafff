// Windows-1251 and the other Cyrillic code pages: byte tables, recoding, case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// 128 entries: entry i is the byte for the source byte 0x80 + i.
using CodeTable = std::array<std::uint8_t, 128>;

enum class CodePage { Oem866, Koi8r, Iso88595 };

// Windows-1251 -> code page.
const CodeTable& ToEncodingTable(CodePage page);
// Code page -> Windows-1251, with box drawing folded to ASCII look-alikes.
const CodeTable& FromEncodingTable(CodePage page);

// Every byte >= 0x80 replaced through the table; the length never changes.
std::string Recode(std::string_view source, const CodeTable& table);

// Windows-1251 case mapping (ASCII letters and the Cyrillic pairs).
std::uint8_t UpperChar(std::uint8_t c);
std::uint8_t LowerChar(std::uint8_t c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Low byte of the UTF-16 code unit of a Windows-1251 character.
std::uint8_t UnicodeLowByte(std::uint8_t c);

// Windows-1251 byte for the low byte 0x00..0x51 of the code units U+0400..U+0451.
extern const std::array<std::uint8_t, 82> UnicodeToAnsiTable;

}  // namespace text

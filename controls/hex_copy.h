// What the hex view shows and copies of bytes in the view code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/hex_code_page.h"

namespace controls {

// The character cell of a byte: recoded for the single-byte code pages;
// in the Unicode view a Cyrillic letter when the next byte is 04 hex; in the
// UTF-8 view ASCII, and at the first byte of a two-byte letter that letter
// when Windows-1251 holds it, every other byte "."; any character below the
// blank becomes ".".
char CharOfByte(std::uint8_t byte, std::optional<std::uint8_t> next, ViewCodePage page);

// Two upper-case hex digits a byte, nothing between them.
std::string CopyAsHex(std::string_view bytes);
// The bytes as text: the Unicode view as the character cells show them; the
// other views keep TAB, LF, CR and 20..FF hex (others become blanks) and
// recode the single-byte code pages into Windows-1251; UTF-8 is decoded
// into Windows-1251 ('?' for what it lacks and for malformed bytes).
std::string CopyAsText(std::string_view bytes, ViewCodePage page);

}  // namespace controls

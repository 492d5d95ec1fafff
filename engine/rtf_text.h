// Plain text of an RTF document, good enough for searching it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Markup stripped: paragraph marks become CR LF, "\'hh" escapes characters.
// A text that does not start with "{\rtf1" is returned unchanged.
// `go_on`, when given, is told of every mebibyte of source gone through;
// once it answers false the conversion gives up and returns "".
std::string RtfToText(std::string_view source, const std::function<bool(std::size_t)>& go_on = {});

// Value of hexadecimal digits, most significant first (0-9, a-f, A-F; any
// other character counts with whatever value its code gives).
int HexValue(std::string_view digits);

// The text as lines joined by CR LF (one after the last line too).
void TextLinesOf(std::string_view raw, std::string& out);

}  // namespace engine

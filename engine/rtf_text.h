// Plain text of an RTF document, good enough for searching it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Markup stripped: paragraph marks become CR LF, "\'hh" escapes characters.
// A text that does not start with "{\rtf1" is returned unchanged.
// `go_on`, when given, is told of every mebibyte of source gone through;
// once it answers false the conversion gives up and returns "".
std::string RtfToText(std::string_view source, const std::function<bool(std::size_t)>& go_on = {});

// The largest RTF document (source bytes) whose text the search takes out,
// as the viewer shows none larger as RTF; a larger one is named in the error
// list instead of being held whole.
inline constexpr std::int64_t kRtfSearchLimit = std::int64_t{256} << 20;

// Value of hexadecimal digits, most significant first (0-9, a-f, A-F; any
// other character counts with whatever value its code gives).
int HexValue(std::string_view digits);

// The text as lines joined by CR LF (one after the last line too).
void TextLinesOf(std::string_view raw, std::string& out);
// TextLinesOf for a text that comes in pieces: each piece is appended to
// `out` with its line ends made CR LF; `after_cr` carries over whether the
// last piece ended with a CR (false before the first). EndTextLines then
// closes the last line as TextLinesOf does.
void AppendTextLines(std::string_view piece, bool& after_cr, std::string& out);
void EndTextLines(std::string& out);

}  // namespace engine

// Readable plain text of an HTML source for the viewer's HTML format: one
// forward pass with a few section flags, line breaks and tabs for a small set
// of tags, five named entities and short numeric ones, then runs of blank
// lines squeezed to one.
#pragma once

#include <string>
#include <string_view>
#include <optional>

#include "controls/hex_code_page.h"

namespace mainwindow {

// `source` is the file's bytes as the plain loader gives them (any
// ASCII-compatible code page). The result is lines each ending in CR LF; the
// last line carries one trailing space. In a UTF-8 page (`utf8`) a numeric
// entity gives its character in UTF-8, elsewhere the byte n mod 256.
std::string HtmlToText(std::string_view source, bool utf8 = false);

// How far into the page its charset declaration is looked for.
inline constexpr std::size_t kCharsetLookLimit = 8192;

// The code page a charset name stands for (utf-8, windows-1251, koi8-r,
// ibm866 / cp866, iso-8859-5 and their usual spellings, any case); none for
// any other name.
std::optional<controls::ViewCodePage> CodePageOfCharset(std::string_view name);

// The charset the page declares in its first kCharsetLookLimit bytes: an XML
// declaration's encoding, a <meta charset="..."> or the content type of a
// <meta http-equiv="Content-Type" content="text/html; charset=...">; none
// when it declares nothing this viewer knows.
std::optional<controls::ViewCodePage> HtmlDeclaredCodePage(std::string_view source);

}  // namespace mainwindow

// Readable plain text of an HTML source for the viewer's HTML format: one
// forward pass with a few section flags, line breaks and tabs for a small set
// of tags, five named entities and short numeric ones, then runs of blank
// lines squeezed to one.
#pragma once

#include <string>
#include <string_view>

namespace mainwindow {

// `source` is Windows-1251 text as the plain loader gives it. The result is
// lines each ending in CR LF; the last line carries one trailing space.
std::string HtmlToText(std::string_view source);

}  // namespace mainwindow

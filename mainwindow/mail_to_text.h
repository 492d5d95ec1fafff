// The e-mail and news views: a stored message without its header block.
// Neither decodes transfer encodings nor character sets: the body is shown
// as stored (quoted-printable and base64 included) and the viewer's display
// code page applies afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// Lines of a text; a line ends at CR LF, CR or LF. A final line break does
// not start another line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// Everything after the first empty line; the whole text when there is no
// empty line or the empty line is the last one. Lines end in CR LF.
std::string EmlToText(std::string_view text);

// The last n lines, where n is the number of the first "Lines: " header;
// the whole text when there is none or it is not a number. Lines end in CR LF.
std::string NewsToText(std::string_view text);

}  // namespace mainwindow

// The e-mail and news views: a stored message without its header block.
// The plain forms show the body as stored; the MIME forms also undo the
// transfer encodings of a MIME message's text parts and, when the display
// code page is to be guessed, decode each part's charset and the encoded
// words of the header lines shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include <optional>

#include "controls/hex_code_page.h"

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

// A message as the viewer shows it: its text and, when the text was turned
// into UTF-8 from the charsets the message declares, that code page.
struct MailText {
  std::string text;
  std::optional<controls::ViewCodePage> declared;
};
// A MIME message (its header names a content type or a transfer encoding)
// shows the text of its body's parts (see MimeBodyText), in UTF-8 when
// `decode_charsets`; any other message the plain form's lines, with the
// encoded words of the header lines among them decoded when
// `decode_charsets` (the text then UTF-8 throughout).
MailText EmlToText(std::string_view text, bool decode_charsets);
// The same for a news article: a MIME article shows its body's parts, any
// other the plain form's lines.
MailText NewsToText(std::string_view text, bool decode_charsets);

}  // namespace mainwindow

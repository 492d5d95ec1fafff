// The MIME side of the e-mail and news views: header fields, transfer
// encodings (quoted-printable, base64), the charsets of text parts and the
// encoded words of header lines, and a message's body as readable text.
// Everything here faces hostile input: any bytes give some text, never more
// than the input holds, and nesting is bounded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/hex_code_page.h"

namespace mainwindow {

// The MIME fields of a header block (lines as SplitTextLines gives them;
// continuation lines joined).
struct MimeHeader {
  std::string type;      // "text/plain", lower case; empty when not given
  std::string charset;   // as given, without quotes
  std::string boundary;  // of a multipart
  std::string transfer;  // "base64", "quoted-printable", ... lower case
  bool IsMime() const { return !type.empty() || !transfer.empty(); }
};
MimeHeader ParseMimeHeader(const std::vector<std::string_view>& header_lines);

std::string DecodeBase64(std::string_view text);
std::string DecodeQuotedPrintable(std::string_view text);

// Bytes of a charset (as named in MIME; none: guessed) as UTF-8.
std::string CharsetToUtf8(std::string_view bytes, std::string_view charset);

// A header line with its encoded words (=?charset?B?...?= and
// =?charset?Q?...?=) decoded, as UTF-8; the rest of the line is taken to be
// in `rest_page`'s bytes.
std::string DecodeEncodedWords(std::string_view line, controls::ViewCodePage rest_page);
bool HasEncodedWord(std::string_view line);

// The body of a MIME message (`body`, after the header described by
// `header`) as text: text parts with their transfer encoding undone, an
// HTML part turned into text, other parts left out; of the alternatives of
// a multipart/alternative the first plain one. With `to_utf8` every part is
// turned from its charset into UTF-8; without, the bytes stay as decoded.
std::string MimeBodyText(const MimeHeader& header, std::string_view body, bool to_utf8);

}  // namespace mainwindow

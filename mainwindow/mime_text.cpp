/*
 * Turns the MIME structure of e-mail and news messages into displayable text. ParseMimeHeader
 * reads Content-Type and Content-Transfer-Encoding from a header block. MimeBodyText hands the
 * body to PartText, which recurses through multiparts and embedded messages by way of SplitParts
 * and EntityText, undoes base64 or quoted-printable, and converts text parts to UTF-8 through
 * CharsetToUtf8 or PageToUtf8. Depth grows by one with each nested entity and is capped by
 * kMaxDepth. DecodeEncodedWords does the same charset work for header lines that hold encoded
 * words.
 */
#include "mainwindow/mime_text.h"

#include <cstdint>

#include "mainwindow/html_to_text.h"
#include "mainwindow/mail_to_text.h"
#include "mainwindow/view_format.h"
#include "mainwindow/view_loader.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_text.h"

namespace mainwindow {

namespace {

// Multiparts inside multiparts deeper than this are left out.
constexpr int kMaxDepth = 8;

// Only ASCII letters are lowered; every other byte, including the bytes of multi-byte characters,
// stays as it is, so the length never changes.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // `prefix` must already be lower case, since only the text's side is lowered.
  return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

// The parameter `key` of a field's value ("text/plain; charset=utf-8").
std::string Parameter(std::string_view value, std::string_view key) {
  std::size_t at = 0;
  // The key is searched in a lowered copy so that it matches in any case, but the value is cut
  // from the original `value` at the same offsets, which keeps a boundary's case for the exact
  // comparison with delimiter lines.
  const std::string lower = Lower(value);
  while ((at = lower.find(key, at)) != std::string::npos) {
    // The key counts only at the start or after ";" or a blank, so "charset" is not found inside a
    // longer name such as "xcharset"; the search then resumes past the key.
    const bool starts_word = at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t';
    std::size_t p = at + key.size();
    at = p;
    if (!starts_word) continue;
    while (p < value.size() && (value[p] == ' ' || value[p] == '\t')) ++p;
    if (p >= value.size() || value[p] != '=') continue;
    ++p;
    while (p < value.size() && (value[p] == ' ' || value[p] == '\t')) ++p;
    // A quoted value runs to the next quote, or to the end when none closes it: `charset="koi8-r"`
    // gives koi8-r. An unquoted value stops at ";" or a blank.
    if (p < value.size() && value[p] == '"') {
      const std::size_t end = value.find('"', p + 1);
      return std::string(value.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1));
    }
    std::size_t end = p;
    while (end < value.size() && value[end] != ';' && value[end] != ' ' && value[end] != '\t') ++end;
    return std::string(value.substr(p, end - p));
  }
  return {};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendLatin1(std::string& out, std::string_view bytes) {
  for (char ch : bytes) text::AppendUtf8(out, static_cast<std::uint8_t>(ch));
}

// Text bytes in `page` as UTF-8.
std::string PageToUtf8(std::string_view bytes, controls::ViewCodePage page) {
  if (page == controls::ViewCodePage::Utf8) {
    // Well-formed whatever came in: each malformed byte a U+FFFD.
    if (HasUtf8Mark(bytes)) bytes.remove_prefix(text::kUtf8Mark.size());
    return text::Utf16ToUtf8(text::Utf8ToUtf16(bytes));
  }
  // When RecodedPage gives a table, the bytes are recoded through it before text::Cp1251ToUtf8;
  // without one they go to text::Cp1251ToUtf8 as they are.
  if (auto recoded = controls::RecodedPage(page))
    return text::Cp1251ToUtf8(text::Recode(bytes, text::FromEncodingTable(*recoded)));
  return text::Cp1251ToUtf8(bytes);
}

// Declared ahead because PartText and EntityText call each other for nested parts.
std::string PartText(const MimeHeader& header, std::string_view body, bool to_utf8, int depth);

// The parts of a multipart body between its boundary lines.
std::vector<std::string_view> SplitParts(std::string_view body, std::string_view boundary) {
  std::vector<std::string_view> parts;
  if (boundary.empty()) return parts;
  // A delimiter line is "--" and the boundary followed by nothing but blanks, or by "--" for the
  // closing one; a line such as "--boundaryX" is ordinary text.
  const std::string dashes = "--" + std::string(boundary);
  // Stays npos until the first delimiter, so the preamble before it never becomes a part.
  std::size_t part_start = std::string_view::npos;
  std::size_t line = 0;
  while (line < body.size()) {
    std::size_t end = body.find('\n', line);
    const std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view text = body.substr(line, next - line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.substr(0, dashes.size()) == dashes) {
      const std::string_view rest = Trim(text.substr(dashes.size()));
      if (rest.empty() || rest == "--") {
        // A part ends where the delimiter line starts, so it keeps the line break before it: in
        // "x\n--b\nA\n--b--\n" the one part is "A\n".
        if (part_start != std::string_view::npos) parts.push_back(body.substr(part_start, line - part_start));
        if (rest == "--") return parts;
        part_start = next;
      }
    }
    line = next;
  }
  // Without a closing delimiter, the last part runs to the end of the body.
  if (part_start != std::string_view::npos && part_start < body.size()) parts.push_back(body.substr(part_start));
  return parts;
}

// One part: its header block, an empty line, its body.
std::string EntityText(std::string_view entity, bool to_utf8, int depth) {
  const auto lines = SplitTextLines(entity);
  std::size_t k = 0;
  while (k < lines.size() && !lines[k].empty()) ++k;
  std::vector<std::string_view> header(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k));
  // The body starts after the empty line, in the entity's own bytes.
  std::size_t offset = 0;
  // Relies on the lines being views into `entity`: the offset just past line k, the empty one, and
  // its CR and LF is where the body begins.
  for (std::size_t i = 0; i <= k && i < lines.size(); ++i) {
    offset = static_cast<std::size_t>(lines[i].data() - entity.data()) + lines[i].size();
    if (offset < entity.size() && entity[offset] == '\r') ++offset;
    if (offset < entity.size() && entity[offset] == '\n') ++offset;
  }
  // With no empty line, the whole entity is header and the body is empty.
  if (k >= lines.size()) offset = entity.size();
  return PartText(ParseMimeHeader(header), entity.substr(offset), to_utf8, depth);
}

std::string PartText(const MimeHeader& header, std::string_view body, bool to_utf8, int depth) {
  // Depth 0 is the message; each multipart level or embedded message adds one, and past kMaxDepth
  // the part yields no text.
  if (depth > kMaxDepth) return {};
  const std::string& type = header.type;
  if (type.rfind("multipart/", 0) == 0) {
    const auto parts = SplitParts(body, header.boundary);
    std::string out;
    // Parts that yield no text are skipped, and the rest are joined with CRLF.
    for (std::string_view part : parts) {
      std::string text = EntityText(part, to_utf8, depth + 1);
      if (text.empty()) continue;
      if (!out.empty()) out += "\r\n";
      out += text;
      // Alternatives say one thing several ways: the first readable one does.
      if (type == "multipart/alternative") break;
    }
    return out;
  }
  // An embedded message is parsed as an entity of its own: header, empty line, body.
  if (type == "message/rfc822") return EntityText(body, to_utf8, depth + 1);
  // A part with no type is read as text.
  if (!type.empty() && type.rfind("text/", 0) != 0) return {};  // attachments
  std::string bytes;
  if (header.transfer == "base64") bytes = DecodeBase64(body);
  else if (header.transfer == "quoted-printable") bytes = DecodeQuotedPrintable(body);
  else bytes = std::string(body);
  BlankControlBytes(bytes);
  if (type == "text/html") {
    // The header's charset wins; without one, the page the HTML declares for itself is used, and
    // HtmlToText is told whether the bytes are UTF-8.
    const auto declared = header.charset.empty() ? HtmlDeclaredCodePage(bytes) : CodePageOfCharset(header.charset);
    bytes = HtmlToText(bytes, declared == controls::ViewCodePage::Utf8);
    // When the page came from the HTML and UTF-8 is wanted, the text goes through that page;
    // otherwise CharsetToUtf8 decides and guesses when no charset is given.
    if (to_utf8 && header.charset.empty() && declared) return PageToUtf8(bytes, *declared);
  }
  return to_utf8 ? CharsetToUtf8(bytes, header.charset) : bytes;
}

}  // namespace

MimeHeader ParseMimeHeader(const std::vector<std::string_view>& header_lines) {
  // Continuation lines (starting with a blank) belong to the field before.
  std::vector<std::string> fields;
  for (std::string_view line : header_lines) {
    // A continuation line that comes before any field starts a field of its own.
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !fields.empty()) {
      fields.back() += ' ';
      // Joined with one space, with the continuation's leading and trailing blanks dropped.
      fields.back() += Trim(line);
    } else {
      fields.emplace_back(line);
    }
  }
  MimeHeader h;
  // Fields are read in order, so a repeated field overrides the earlier one; a later Content-Type
  // without a charset also clears the charset.
  for (const std::string& f : fields) {
    if (StartsWithNoCase(f, "content-type:")) {
      // 13 is the length of "content-type:"; the type is what stands before the first ";",
      // lowered.
      const std::string_view value = Trim(std::string_view(f).substr(13));
      const std::size_t semi = value.find(';');
      h.type = Lower(Trim(value.substr(0, semi)));
      h.charset = Parameter(value, "charset");
      h.boundary = Parameter(value, "boundary");
    } else if (StartsWithNoCase(f, "content-transfer-encoding:")) {
      // 26 is the length of "content-transfer-encoding:".
      h.transfer = Lower(Trim(std::string_view(f).substr(26)));
    }
  }
  return h;
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  // Any character outside the base64 alphabet is skipped, and the first "=" ends the data.
  for (char ch : text) {
    int v;
    if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
    else if (ch == '+') v = 62;
    else if (ch == '/') v = 63;
    else if (ch == '=') break;
    else continue;  // line breaks and anything else between the digits
    // `bits` holds at most 24 bits, since it is cleared after every fourth digit.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Leftover digits: two digits carry 12 bits, whose top 8 make one byte; three carry 18 bits,
  // which make two bytes, so "TWE" gives "Ma". A single leftover digit has too few bits for a byte
  // and is dropped.
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    // A soft line break: "=" and blanks at the end of a line.
    std::size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    // A "=" followed only by blanks up to the end of the line or of the text is a soft break: it
    // and the line break vanish, joining the two lines.
    if (j >= text.size() || text[j] == '\r' || text[j] == '\n') {
      if (j < text.size() && text[j] == '\r') ++j;
      if (j < text.size() && text[j] == '\n') ++j;
      // One before `j`, because the loop's ++i then lands on it.
      i = j - 1;
      continue;
    }
    // Both hex digits must be present and valid, in either case: "=41" and "=4a" give the bytes
    // 0x41 and 0x4A.
    if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    out += '=';  // not an escape: kept as written
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
  // Stops at the first sequence text::NextUtf8 rejects; an empty string counts as well-formed.
  for (std::size_t i = 0, len = 0; i < bytes.size(); i += len) {
    char32_t cp;
    if (!text::NextUtf8(bytes, i, cp, len)) return false;
  }
  return true;
}

std::string CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  // Trimmed and lowered, so "UTF-8 " and "utf-8" name the same charset.
  const std::string name = Lower(Trim(charset));
  auto page = CodePageOfCharset(name);
  // A part labelled UTF-8 whose bytes are not UTF-8 is guessed instead.
  if (page == controls::ViewCodePage::Utf8 && !IsWellFormedUtf8(bytes)) page.reset();
  else if (page) return PageToUtf8(bytes, *page);
  if (name == "us-ascii" || name == "iso-8859-1" || name == "latin1" || name == "iso8859-1") {
    // Each byte becomes the code point of the same value, as Latin-1 defines it.
    std::string out;
    AppendLatin1(out, bytes);
    return out;
  }
  // No charset, or one this viewer does not know: guessed.
  return PageToUtf8(bytes, *controls::ViewCodePageFromName(codir(bytes)));
}

bool HasEncodedWord(std::string_view line) {
  const std::size_t at = line.find("=?");
  // A rough test: "=?" with a "?=" somewhere after it, without checking the charset or encoding
  // letter in between.
  return at != std::string_view::npos && line.find("?=", at + 2) != std::string_view::npos;
}

std::string DecodeEncodedWords(std::string_view line, controls::ViewCodePage rest_page) {
  std::string out;
  std::size_t i = 0;
  std::size_t pending_blank_from = std::string_view::npos;  // blanks after an encoded word
  bool after_word = false;
  while (i < line.size()) {
    // =?charset?E?text?=
    if (line.compare(i, 2, "=?") == 0) {
      // q1 ends the charset and q2 follows the single encoding letter; q2 must be exactly q1 + 2,
      // so "=?utf-8?BB?x?=" is not taken as an encoded word.
      const std::size_t q1 = line.find('?', i + 2);
      const std::size_t q2 = q1 == std::string_view::npos ? q1 : line.find('?', q1 + 1);
      const std::size_t end = q2 == std::string_view::npos ? q2 : line.find("?=", q2 + 1);
      if (end != std::string_view::npos && q2 == q1 + 2) {
        std::string_view charset = line.substr(i + 2, q1 - i - 2);
        charset = charset.substr(0, charset.find('*'));  // a language tag after "*"
        const char encoding = line[q1 + 1];
        const std::string_view payload = line.substr(q2 + 1, end - q2 - 1);
        std::string bytes;
        // An encoding letter other than B or Q leaves this branch without a word, and the text is
        // copied as written further down.
        if (encoding == 'B' || encoding == 'b') {
          bytes = DecodeBase64(payload);
        } else if (encoding == 'Q' || encoding == 'q') {
          // In Q encoding "_" stands for a space and is replaced before the quoted-printable
          // decoding, so an encoded "=5F" still yields "_".
          std::string qp(payload);
          for (char& c : qp)
            if (c == '_') c = ' ';
          bytes = DecodeQuotedPrintable(qp);
        }
        if (encoding == 'B' || encoding == 'b' || encoding == 'Q' || encoding == 'q') {
          // Blanks between two encoded words are not part of the text.
          pending_blank_from = std::string_view::npos;
          BlankControlBytes(bytes);
          out += CharsetToUtf8(bytes, charset);
          i = end + 2;
          after_word = true;
          continue;
        }
      }
    }
    // Blanks after an encoded word are held back: they are dropped when another encoded word
    // follows, and written when plain text or the end of the line follows. "=?utf-8?Q?a?=
    // =?utf-8?Q?b?= c" gives "ab c".
    if (after_word && (line[i] == ' ' || line[i] == '\t')) {
      if (pending_blank_from == std::string_view::npos) pending_blank_from = i;
      ++i;
      continue;
    }
    if (pending_blank_from != std::string_view::npos) {
      out += PageToUtf8(line.substr(pending_blank_from, i - pending_blank_from), rest_page);
      pending_blank_from = std::string_view::npos;
    }
    after_word = false;
    // Searching from i + 1 means a "=?" that did not parse as an encoded word is copied as text,
    // and the loop still moves forward.
    std::size_t next = line.find("=?", i + 1);
    if (next == std::string_view::npos) next = line.size();
    std::size_t blank = next;
    out += PageToUtf8(line.substr(i, blank - i), rest_page);
    i = next;
  }
  if (pending_blank_from != std::string_view::npos)
    out += PageToUtf8(line.substr(pending_blank_from), rest_page);
  return out;
}

std::string MimeBodyText(const MimeHeader& header, std::string_view body, bool to_utf8) {
  // Depth starts at 0 for the message itself.
  return PartText(header, body, to_utf8, 0);
}

}  // namespace mainwindow

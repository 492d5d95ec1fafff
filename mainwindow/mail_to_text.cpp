/*
 * Gives the text the e-mail and news views show for a stored message. The plain forms split the
 * text into line views and join them again with CR LF from the first line shown. The MIME forms
 * read the header block first. A MIME message with a body goes to MimeBodyText; any other message
 * gets the plain form's text, with its encoded words decoded when decode_charsets. HeaderLines and
 * BodyAfterHeader rely on the line views pointing into the text they were split from.
 */
#include "mainwindow/mail_to_text.h"

#include <cstdint>
#include <optional>

#include "mainwindow/mime_text.h"
#include "mainwindow/view_format.h"

namespace mainwindow {
namespace {

// The exact size is reserved first; when first is at or past the end, the result is empty.
std::string JoinFrom(const std::vector<std::string_view>& lines, std::size_t first) {
  std::size_t size = 0;
  for (std::size_t i = first; i < lines.size(); ++i) size += lines[i].size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = first; i < lines.size(); ++i) {
    out.append(lines[i]);
    out += "\r\n";
  }
  return out;
}

// The number after "Lines:": leading blanks allowed, nothing after the
// digits. Negative counts and numbers too large to mean anything are no
// count at all.
std::optional<std::uint64_t> LinesCount(std::string_view rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // The view starts at the blank after "Lines:". At most 18 digits are taken, so n stays below
  // 10^18 and cannot overflow. "+12" gives 12, while "-3" and "12x" give nothing.
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty() || rest.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char ch : rest) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return n;
}

}  // namespace

// "a\r\n" gives {"a"}, "\r\n" gives {""} and "" gives no lines.
std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string EmlToText(std::string_view text) {
  const auto lines = SplitTextLines(text);
  std::size_t k = 0;
  while (k < lines.size() && !lines[k].empty()) ++k;
  if (k + 1 < lines.size()) return JoinFrom(lines, k + 1);
  return JoinFrom(lines, 0);
}

std::string NewsToText(std::string_view text) {
  const auto lines = SplitTextLines(text);
  std::uint64_t n = lines.size();
  // Only the first "Lines: " header counts; when its number is invalid the loop still stops, and
  // the whole text is shown.
  for (auto line : lines) {
    if (line.substr(0, 7) != "Lines: ") continue;
    if (auto count = LinesCount(line.substr(6))) n = *count;
    break;
  }
  // With 10 lines and "Lines: 3", the last 3 are shown. A count at or above the number of lines
  // shows everything.
  if (lines.size() > n) return JoinFrom(lines, lines.size() - static_cast<std::size_t>(n));
  return JoinFrom(lines, 0);
}

namespace {

// The header block of a message: the lines before its first empty line.
std::vector<std::string_view> HeaderLines(const std::vector<std::string_view>& lines) {
  std::size_t k = 0;
  while (k < lines.size() && !lines[k].empty()) ++k;
  return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k)};
}

// The body of `text` after its header block and the empty line.
std::string_view BodyAfterHeader(std::string_view text, const std::vector<std::string_view>& lines,
                                 std::size_t header_count) {
  if (header_count >= lines.size()) return {};
  const std::string_view empty = lines[header_count];
  std::size_t at = static_cast<std::size_t>(empty.data() - text.data());
  if (at < text.size() && text[at] == '\r') ++at;
  if (at < text.size() && text[at] == '\n') ++at;
  return text.substr(at);
}

std::string NormaliseLines(std::string_view text) {
  std::string out;
  for (std::string_view line : SplitTextLines(text)) {
    out.append(line);
    out += "\r\n";
  }
  return out;
}

// The plain form's result with the encoded words of its lines decoded; the
// rest of the text is guessed once and turned into UTF-8 with them.
MailText WithEncodedWords(std::string shown, bool decode_charsets) {
  // The text is returned unchanged, with no declared page, when no decoding is wanted or it has no
  // encoded word.
  if (!decode_charsets || !HasEncodedWord(shown)) return {std::move(shown), std::nullopt};
  // One page, chosen once from the whole shown text through codir, decodes every line.
  const auto page = *controls::ViewCodePageFromName(codir(shown));
  std::string out;
  for (std::string_view line : SplitTextLines(shown)) {
    out += DecodeEncodedWords(line, page);
    out += "\r\n";
  }
  return {std::move(out), controls::ViewCodePage::Utf8};
}

template <typename Plain>
MailText MimeOrPlain(std::string_view text, bool decode_charsets, Plain plain) {
  const auto lines = SplitTextLines(text);
  const auto header = HeaderLines(lines);
  const MimeHeader mime = ParseMimeHeader(header);
  // A message that is not MIME, or whose header has no empty line after it (so no body), falls
  // back to the plain form.
  if (!mime.IsMime() || header.size() >= lines.size()) return WithEncodedWords(plain(text), decode_charsets);
  std::string body = MimeBodyText(mime, BodyAfterHeader(text, lines, header.size()), decode_charsets);
  MailText out{NormaliseLines(body), std::nullopt};
  // The result is marked UTF-8 only when charsets were decoded.
  if (decode_charsets) out.declared = controls::ViewCodePage::Utf8;
  return out;
}

}  // namespace

// The lambda picks the one-argument overload as the plain form.
MailText EmlToText(std::string_view text, bool decode_charsets) {
  return MimeOrPlain(text, decode_charsets, [](std::string_view t) { return EmlToText(t); });
}

MailText NewsToText(std::string_view text, bool decode_charsets) {
  return MimeOrPlain(text, decode_charsets, [](std::string_view t) { return NewsToText(t); });
}

}  // namespace mainwindow

/*
 * Turns an HTML page into readable text and finds the code page a page declares. Converter walks
 * the source once, byte by byte through Step, which sends each byte to the tag being collected, to
 * an open entity or to the output. Section flags set while a tag is collected hide text (comments,
 * scripts, styles, selects) or keep its whitespace (PRE). A closed tag may add line breaks or
 * tabs, and FinalPass then squeezes runs of blank lines. HtmlDeclaredCodePage looks first at an
 * XML declaration and then at each meta tag, passing each value that ValueAfter finds to
 * CodePageOfCharset.
 */
#include "mainwindow/html_to_text.h"

#include <cstdint>

#include "text/codepages.h"
#include "text/cp1251_utf8.h"

namespace mainwindow {
namespace {

// Only the first characters of a tag are ever compared; a longer tag keeps
// these and remembers that it is longer, so huge attributes cost no memory.
constexpr std::size_t kTagKept = 32;

// The upper-cased start of the tag being collected, which OpenTag, CloseTag and TagAction compare
// against fixed words.
class TagText {
 public:
  void Clear() {
    kept_.clear();
    longer_ = false;
  }
  // After kTagKept characters nothing more is stored and longer_ is set, so a 40-character tag can
  // never equal a short word.
  void Append(std::uint8_t c) {
    if (kept_.size() < kTagKept)
      kept_ += static_cast<char>(text::UpperChar(c));
    else
      longer_ = true;
  }
  // An exact match needs the whole tag to have been kept, while StartsWith looks only at the kept
  // part, so "TD" followed by long attributes still matches "TD ".
  bool Is(std::string_view word) const { return !longer_ && kept_ == word; }
  bool StartsWith(std::string_view prefix) const {
    return std::string_view(kept_).substr(0, prefix.size()) == prefix;
  }

 private:
  std::string kept_;
  bool longer_ = false;
};

// Every byte above 0x20 counts, including bytes from 0x80 up, so non-ASCII letters are visible.
bool IsVisible(std::uint8_t c) { return c > 0x20; }

// Blanks at both ends are trimmed, one sign is allowed, and then only digits. "-1" gives -1, while
// "" and "1a" give ok == false and 0.
std::int64_t ParseEntityNumber(std::string_view digits, bool& ok) {
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  ok = !digits.empty();
  std::int64_t n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') {
      ok = false;
      return 0;
    }
    n = n * 10 + (ch - '0');  // at most three digits reach here
  }
  return negative ? -n : n;
}

// Text of a complete entity ("&" and up to five characters, no ";"); in a
// UTF-8 page a numeric entity is its character in UTF-8.
std::string DecodeEntity(std::string_view entity, bool utf8) {
  // Upper-casing makes the names match in any case, so "&amp" and "&AMP" both give "&".
  const std::string upper = text::UpperCase(entity);
  if (upper == "&QUOT") return "\"";
  if (upper == "&LT") return "<";
  if (upper == "&GT") return ">";
  if (upper == "&AMP") return "&";
  if (upper == "&NBSP") return " ";
  // A numeric entity needs something after "&#". Any text that is neither a known name nor a valid
  // number gives an empty string, so "&foo;" vanishes from the output.
  if (upper.size() > 2 && upper.compare(0, 2, "&#") == 0) {
    bool ok = false;
    std::int64_t n = ParseEntityNumber(std::string_view(upper).substr(2), ok);
    if (!ok) return {};
    // Only three digits fit before Step shows a longer entity as text, so this UTF-8 path covers
    // values from 0x80 to 999. For example, "&#233" becomes two UTF-8 bytes.
    if (utf8 && n >= 0x80) {
      std::string out;
      text::AppendUtf8(out, static_cast<std::uint32_t>(n));
      return out;
    }
    // The remainder is made non-negative: -1 gives ((-1 % 256) + 256) % 256 = 255, and 300 gives
    // 44.
    auto byte = static_cast<std::uint8_t>(((n % 256) + 256) % 256);
    // A NUL would cut the text short in the memo; control bytes are shown
    // as blanks, as the plain loader shows them.
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') byte = ' ';
    return std::string(1, static_cast<char>(byte));
  }
  return {};
}

// One conversion. Run calls Step for each index, then FinalPass, and all state lives in the fields
// below.
class Converter {
 public:
  // out_ starts as a line break, so FinalPass, which always drops the first line, drops an empty
  // one. It is never empty, so out_.back() in Step always has a character.
  Converter(std::string_view source, bool utf8) : src_(source), utf8_(utf8) { out_ = "\r\n"; }

  std::string Run() {
    for (std::size_t i = 0; i < src_.size(); ++i) Step(i);
    // An entity still open at the end is text that was never closed.
    if (in_entity_) out_ += entity_;
    return FinalPass();
  }

 private:
  // Past the end this gives 0, which is not visible, so the lookahead at the last byte adds no
  // blank.
  std::uint8_t At(std::size_t i) const {
    return i < src_.size() ? static_cast<std::uint8_t>(src_[i]) : 0;
  }
  bool Hiding() const { return comment_ || script_ || style_ || select_; }

  // Outside PRE, control bytes and doubled blanks are handled before anything else, even inside
  // tags. For "a\r\nb": at CR the next byte is LF, so nothing is added; at LF, 'a' and 'b'
  // surround it, so one blank is added.
  void Step(std::size_t i) {
    const std::uint8_t c = At(i);
    const std::uint8_t n = At(i + 1);
    if (!pre_) {
      if (c < 0x20) {
        if (IsVisible(static_cast<std::uint8_t>(out_.back())) && IsVisible(n)) out_ += ' ';
        return;
      }
      // Only the last blank of a run is kept, so a run of blanks becomes one.
      if (c == ' ' && n == ' ') return;
    }
    if (c == '<') {
      in_tag_ = true;
      return;
    }
    // CloseTag runs first so that "</SCRIPT>" clears its flag before the hiding test. TagAction is
    // skipped while hiding, so a BR inside a script adds nothing.
    if (c == '>') {
      in_tag_ = false;
      CloseTag(i);
      if (!Hiding()) TagAction();
      tag_.Clear();
      return;
    }
    // OpenTag runs after each appended byte, so a flag is set the moment the kept text equals the
    // word, e.g. comment_ after "!--" even with text following.
    if (in_tag_) {
      tag_.Append(c);
      OpenTag();
      return;
    }
    // Entities are at most "&" and five characters. In "AT&T rocks", "&T roc" is written out when
    // 'k' arrives, and 'k' then goes on as plain text.
    if (in_entity_ && entity_.size() > 5) {
      // Too long for an entity: it is shown as text. The ";" that ends it
      // goes with it; any other character that showed it was text after
      // all ("AT&T rocks") and is handled as text.
      out_ += entity_;
      in_entity_ = false;
      if (c != ';') PlainCharacter(c);
      return;
    }
    // A ";" within the length limit ends the entity and replaces it with its decoded text.
    if (in_entity_ && c == ';') {
      in_entity_ = false;
      out_ += DecodeEntity(entity_, utf8_);
      return;
    }
    if (in_entity_) {
      entity_ += static_cast<char>(c);
      return;
    }
    PlainCharacter(c);
  }

  // Hidden sections drop the byte. Inside PRE, "&" is copied as it stands and starts no entity.
  void PlainCharacter(std::uint8_t c) {
    if (Hiding()) return;
    if (pre_) {
      out_ += static_cast<char>(c);
      return;
    }
    if (c == '&') {
      in_entity_ = true;
      entity_ = "&";
      return;
    }
    out_ += static_cast<char>(c);
  }

  // The comment check comes first and guards the others, so "<!--" followed by SCRIPT does not
  // open a script section. PRE can still be set inside a comment.
  void OpenTag() {
    if (tag_.Is("!--") || tag_.Is("COMMENT")) comment_ = true;
    if (tag_.Is("PRE")) pre_ = true;
    if (!comment_) {
      if (tag_.Is("SCRIPT")) script_ = true;
      if (tag_.Is("STYLE")) style_ = true;
      if (tag_.Is("SELECT")) select_ = true;
    }
  }

  // The script end is tested before the comment end. A comment ends at "</COMMENT>" or at "--"
  // just before the ">", and gt >= 2 keeps those two reads inside src_.
  void CloseTag(std::size_t gt) {
    if (script_ && tag_.Is("/SCRIPT")) {
      script_ = false;
      return;
    }
    if (comment_) {
      if (tag_.Is("/COMMENT") || (gt >= 2 && src_[gt - 2] == '-' && src_[gt - 1] == '-'))
        comment_ = false;
      return;
    }
    if (style_ && tag_.Is("/STYLE")) {
      style_ = false;
      return;
    }
    if (pre_ && tag_.Is("/PRE")) {
      pre_ = false;
      return;
    }
    if (select_ && tag_.Is("/SELECT")) select_ = false;
  }

  // A tag is a paragraph tag when its name matches exactly or is followed by a blank and
  // attributes: "P class=x" matches the prefix "P ".
  bool IsParagraphTag() const {
    static constexpr std::string_view kWords[] = {
        "H1", "H2", "H3", "H4", "H5", "H6", "/H1", "/H2", "/H3", "/H4", "/H5", "/H6",
        "P", "/P", "TABLE", "/TABLE", "HR", "OL", "UL", "DL", "/UL", "/DL", "/OL"};
    static constexpr std::string_view kPrefixes[] = {"P ", "TABLE ", "HR ", "OL ", "UL "};
    for (auto w : kWords)
      if (tag_.Is(w)) return true;
    for (auto p : kPrefixes)
      if (tag_.StartsWith(p)) return true;
    return false;
  }

  // Several rules may fire for one tag. BODY throws away all text before it (such as a head's
  // title) by resetting out_ to its starting line break.
  void TagAction() {
    if (tag_.Is("BR") || tag_.Is("TR") || tag_.StartsWith("TR ")) out_ += "\r\n";
    if (tag_.Is("TD") || tag_.StartsWith("TD ")) out_ += '\t';
    if (tag_.Is("LI") || tag_.StartsWith("LI ")) out_ += "\r\n\t- ";
    if (IsParagraphTag()) out_ += "\r\n\r\n";
    if (tag_.Is("BODY") || tag_.StartsWith("BODY ")) out_ = "\r\n";
  }

  // The first line of out_ is dropped. A later line is kept when it or the line before it has a
  // visible byte, so a run of blank lines keeps only its first. For "\r\nHi\r\n\r\n\r\nX " the
  // result is "Hi", "" and "X ".
  std::string FinalPass() {
    out_ += ' ';
    std::string result;
    result.reserve(out_.size() + 2);
    bool previous_non_blank = true;
    bool first_line = true;
    std::size_t start = 0;
    while (start <= out_.size()) {
      std::size_t end = out_.find_first_of("\r\n", start);
      if (end == std::string::npos) end = out_.size();
      std::string_view line(out_.data() + start, end - start);
      if (first_line) {
        first_line = false;
      } else {
        bool non_blank = false;
        for (char ch : line)
          if (IsVisible(static_cast<std::uint8_t>(ch))) {
            non_blank = true;
            break;
          }
        if (non_blank || previous_non_blank) {
          result.append(line);
          result += "\r\n";
        }
        previous_non_blank = non_blank;
      }
      if (end == out_.size()) break;
      // CR LF counts as one break, and a lone CR or LF as one.
      start = end + ((out_[end] == '\r' && end + 1 < out_.size() && out_[end + 1] == '\n') ? 2 : 1);
    }
    return result;
  }

  // A view only, so the source must outlive the Converter, which HtmlToText keeps for one call.
  std::string_view src_;
  std::string out_;
  bool in_tag_ = false;
  TagText tag_;
  bool utf8_ = false;
  bool in_entity_ = false;
  // "&" and the characters collected after it while in_entity_.
  std::string entity_;
  bool comment_ = false, script_ = false, style_ = false, select_ = false, pre_ = false;
};

}  // namespace

std::string HtmlToText(std::string_view source, bool utf8) { return Converter(source, utf8).Run(); }

// Case is ignored and quotes and blanks are removed before comparing, so "'UTF-8'" gives Utf8.
std::optional<controls::ViewCodePage> CodePageOfCharset(std::string_view name) {
  using controls::ViewCodePage;
  std::string n = text::LowerCase(name);
  std::erase_if(n, [](char c) { return c == '"' || c == '\'' || c == ' '; });
  if (n == "utf-8" || n == "utf8") return ViewCodePage::Utf8;
  if (n == "windows-1251" || n == "cp1251" || n == "x-cp1251" || n == "win-1251") return ViewCodePage::Windows1251;
  if (n == "koi8-r" || n == "koi8r" || n == "koi8") return ViewCodePage::Koi8r;
  if (n == "ibm866" || n == "cp866" || n == "866" || n == "dos-866" || n == "csibm866")
    return ViewCodePage::Oem866;
  if (n == "iso-8859-5" || n == "iso8859-5" || n == "iso_8859-5" || n == "cyrillic") return ViewCodePage::Iso88595;
  return std::nullopt;
}

namespace {

// The value after `key` ("charset" or "encoding") and "=" in a tag's text:
// quoted or up to a blank, quote, ";", "/" or ">".
std::optional<std::string_view> ValueAfter(std::string_view tag_lower, std::string_view tag,
                                           std::string_view key) {
  // Positions found in tag_lower are used to index tag, so the two must be the same length.
  std::size_t at = 0;
  while ((at = tag_lower.find(key, at)) != std::string_view::npos) {
    std::size_t p = at + key.size();
    // The next search starts after this key whatever follows, so a key with no "=" after it is
    // simply passed over.
    at = p;
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\r' || tag[p] == '\n')) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '"' || tag[p] == '\'')) ++p;
    std::size_t end = p;
    while (end < tag.size() && std::string_view(" \t\r\n\"';/>?").find(tag[end]) == std::string_view::npos) ++end;
    // An empty value lets the search move on to a later occurrence of the key.
    if (end > p) return tag.substr(p, end - p);
  }
  return std::nullopt;
}

}  // namespace

std::optional<controls::ViewCodePage> HtmlDeclaredCodePage(std::string_view source) {
  source = source.substr(0, kCharsetLookLimit);
  // The XML declaration comes first when there is one.
  std::size_t start = 0;
  // A UTF-8 byte order mark and leading whitespace may come before the declaration.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start < source.size() && (source[start] == ' ' || source[start] == '\t' || source[start] == '\r' ||
                                   source[start] == '\n'))
    ++start;
  // An encoding this viewer does not know falls through to the meta tags rather than ending the
  // search.
  if (source.substr(start, 5) == "<?xml") {
    const std::size_t end = source.find("?>", start);
    const std::string_view tag = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::string lower = text::LowerCase(tag);
    if (auto v = ValueAfter(lower, tag, "encoding"))
      if (auto page = CodePageOfCharset(*v)) return page;
  }
  // Then every <meta ...> tag: charset="..." or content="text/html; charset=...".
  const std::string lower = text::LowerCase(source);
  std::size_t at = 0;
  // The first meta tag with a known charset wins; a tag without ">" runs to the end of the
  // searched part.
  while ((at = lower.find("<meta", at)) != std::string::npos) {
    std::size_t end = lower.find('>', at);
    if (end == std::string::npos) end = lower.size();
    const std::string_view tag = source.substr(at, end - at);
    if (auto v = ValueAfter(std::string_view(lower).substr(at, end - at), tag, "charset"))
      if (auto page = CodePageOfCharset(*v)) return page;
    at = end;
  }
  return std::nullopt;
}

}  // namespace mainwindow

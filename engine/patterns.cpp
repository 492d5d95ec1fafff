#include "engine/patterns.h"

#include <algorithm>

#include "text/codepages.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"

namespace engine {
namespace {

struct CharForms {
  std::uint8_t lower, upper;
};

CharForms FormsOf(std::uint8_t c, bool case_sensitive) {
  if (case_sensitive) return {c, c};
  return {text::LowerChar(c), text::UpperChar(c)};
}

std::uint8_t ToPage(std::uint8_t c, Encoding e) {
  if (c < 0x80) return c;
  switch (e) {
    case Encoding::Oem866: return text::ToEncodingTable(text::CodePage::Oem866)[c - 0x80];
    case Encoding::Koi8r: return text::ToEncodingTable(text::CodePage::Koi8r)[c - 0x80];
    case Encoding::Iso88595: return text::ToEncodingTable(text::CodePage::Iso88595)[c - 0x80];
    default: return c;
  }
}

// The letters of a piece of the query; a malformed byte stands for itself.
std::u32string Letters(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    char32_t cp;
    out += text::NextUtf8(utf8, i, cp, len) ? cp : static_cast<char32_t>(static_cast<std::uint8_t>(utf8[i]));
  }
  return out;
}

// The Windows-1251 byte of a letter; false when the page has none.
bool Cp1251Of(char32_t c, std::uint8_t& byte) {
  std::string utf8;
  text::AppendUtf8(utf8, c);
  if (!text::IsCp1251Utf8(utf8)) return false;
  byte = static_cast<std::uint8_t>(text::Utf8ToCp1251(utf8)[0]);
  return true;
}

// Anchors: places whose bytes are unlikely in ordinary data, so candidate
// positions are few. NUL and 0x04 (the high bytes of UTF-16 Latin and
// Cyrillic) are poor anchors; so is the blank, and in UTF-8 the lead bytes
// of Cyrillic letters.
bool PoorAnchor(const Alternative& a, std::size_t i) {
  auto b = static_cast<std::uint8_t>(a.Lower[i]);
  if (a.Utf8 && (b == 0xD0 || b == 0xD1)) return true;
  return b == 0x00 || b == 0x04 || b == ' ';
}

void ChooseAnchors(Alternative& a) {
  std::vector<std::size_t> fixed;
  for (std::size_t i = 0; i < a.Length(); ++i)
    if (!a.Wild[i]) fixed.push_back(i);
  if (fixed.empty()) {
    a.AnchorCount = 0;
    return;
  }
  auto first = std::find_if(fixed.begin(), fixed.end(), [&](std::size_t i) { return !PoorAnchor(a, i); });
  auto last = std::find_if(fixed.rbegin(), fixed.rend(), [&](std::size_t i) { return !PoorAnchor(a, i); });
  a.Anchor1 = first != fixed.end() ? *first : fixed.front();
  a.Anchor2 = last != fixed.rend() ? *last : fixed.back();
  a.AnchorCount = a.Anchor1 == a.Anchor2 ? 1 : 2;
}

void AppendUtf16(std::string& out, char32_t c) {
  auto unit = [&out](std::uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  if (c >= 0x10000) {
    unit(0xD800 + ((c - 0x10000) >> 10));
    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    unit(c);
  }
}

// The single-byte pages: one byte per letter through Windows-1251.
void BuildSingleByte(Alternative& a, const std::u32string& letters, Encoding e, bool case_sensitive) {
  for (char32_t c : letters) {
    std::uint8_t b = '?';
    if (!Cp1251Of(c, b)) a.Impossible = true;
    // Only a "?" of the query is a wildcard; a character whose code happens
    // to be 0x3F in the target encoding is compared as it is.
    const CharForms f = FormsOf(b, case_sensitive);
    a.Lower += static_cast<char>(ToPage(f.lower, e));
    a.Upper += static_cast<char>(ToPage(f.upper, e));
    a.Wild.push_back(c == U'?');
  }
}

// UTF-16: a letter Windows-1251 holds takes its case forms from that page
// (Latin and Russian letters); any other its own code units.
void BuildUtf16(Alternative& a, const std::u32string& letters, bool case_sensitive) {
  for (char32_t c : letters) {
    std::uint8_t b;
    if (Cp1251Of(c, b)) {
      const CharForms f = FormsOf(b, case_sensitive);
      a.Lower += static_cast<char>(text::UnicodeLowByte(f.lower));
      a.Lower += static_cast<char>(f.lower > 0x7F ? 0x04 : 0x00);
      a.Upper += static_cast<char>(text::UnicodeLowByte(f.upper));
      a.Upper += static_cast<char>(f.upper > 0x7F ? 0x04 : 0x00);
      a.Wild.push_back(c == U'?');
      a.Wild.push_back(0);
      continue;
    }
    const std::size_t at = a.Lower.size();
    AppendUtf16(a.Lower, case_sensitive ? c : text::SimpleLower(c));
    AppendUtf16(a.Upper, case_sensitive ? c : text::SimpleUpper(c));
    a.Wild.resize(a.Lower.size(), 0);
    if (a.Upper.size() != a.Lower.size()) {  // forms of different lengths: the letter's own
      a.Lower.resize(at);
      a.Upper.resize(at);
      AppendUtf16(a.Lower, c);
      AppendUtf16(a.Upper, c);
      a.Wild.resize(a.Lower.size(), 0);
    }
  }
}

// UTF-8: the letters for the exact check, and the bytes of the run after
// the leading "?"s, each place holding the bytes of two case forms (a
// place where the forms differ more is a wildcard there: it picks nothing).
void BuildUtf8(Alternative& a, const std::u32string& letters, bool case_sensitive) {
  a.Utf8 = true;
  a.CaseSensitive = case_sensitive;
  for (char32_t c : letters) {
    if (c == U'?') {
      a.Utf8Chars += kAnyChar;
      a.MaxLength += 4;
      continue;
    }
    const char32_t key = case_sensitive ? c : text::SimpleFold(c);
    a.Utf8Chars += key;
    std::string one;
    text::AppendUtf8(one, c);
    a.MaxLength += one.size();
  }
  while (a.LeadingWild < a.Utf8Chars.size() && a.Utf8Chars[a.LeadingWild] == kAnyChar) ++a.LeadingWild;
  for (std::size_t i = a.LeadingWild; i < a.Utf8Chars.size() && a.Utf8Chars[i] != kAnyChar; ++i) {
    const std::u32string forms = case_sensitive ? std::u32string(1, a.Utf8Chars[i]) : text::CaseVariants(a.Utf8Chars[i]);
    std::vector<std::string> bytes;
    for (char32_t f : forms) {
      std::string one;
      text::AppendUtf8(one, f);
      bytes.push_back(one);
    }
    for (std::size_t j = 0; j < bytes[0].size(); ++j) {
      std::string seen;
      for (const std::string& form : bytes)
        if (seen.find(form[j]) == std::string::npos) seen += form[j];
      a.Lower += seen[0];
      a.Upper += seen.size() > 1 ? seen[1] : seen[0];
      a.Wild.push_back(seen.size() > 2);
    }
  }
}

Alternative BuildAlternative(std::string_view piece, Encoding e, bool case_sensitive) {
  Alternative a;
  const std::u32string letters = Letters(piece);
  if (e == Encoding::Utf8)
    BuildUtf8(a, letters, case_sensitive);
  else if (e == Encoding::Unicode)
    BuildUtf16(a, letters, case_sensitive);
  else
    BuildSingleByte(a, letters, e, case_sensitive);
  if (!a.Utf8) a.MaxLength = a.Length();
  ChooseAnchors(a);
  return a;
}

// The bytes the whole line takes in the encoding, marker and commas included.
std::size_t LineLength(const QueryLine& line, Encoding e) {
  std::size_t n = 0;
  for (char32_t c : Letters(line.Text)) {
    if (e == Encoding::Utf8) {
      std::string one;
      text::AppendUtf8(one, c);
      n += c == U'?' ? 4 : one.size();
    } else if (e == Encoding::Unicode) {
      n += c >= 0x10000 ? 4 : 2;
    } else {
      n += 1;
    }
  }
  return n;
}

TermLine BuildLine(const QueryLine& line, Encoding e, bool case_sensitive) {
  TermLine t;
  t.IsNot = line.IsNot;
  t.IsOr = line.IsOr;
  for (const std::string& alt : line.Alternatives) t.Alternatives.push_back(BuildAlternative(alt, e, case_sensitive));
  t.PatternLength = LineLength(line, e);
  return t;
}

}  // namespace

bool BuildPatterns(std::string_view query, const PatternOptions& options, PatternSet& out) {
  out = PatternSet{};
  if (!ParseQuery(query, options.Pages, out.Query)) return false;
  std::size_t longest = 0;
  for (Encoding e : out.Query.EncodingList) {
    EncodingPatterns ep;
    ep.Enc = e;
    for (const QueryLine& line : out.Query.Lines) {
      ep.Lines.push_back(BuildLine(line, e, options.CaseSensitive));
      longest = std::max(longest, ep.Lines.back().PatternLength);
    }
    out.Encodings.push_back(std::move(ep));
  }
  out.Overlap = std::min(longest, kMaxOverlap);
  return true;
}

}  // namespace engine

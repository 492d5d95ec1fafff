#include "engine/patterns.h"

#include <algorithm>

#include "text/codepages.h"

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

// Anchors: places whose bytes are unlikely in ordinary data, so candidate
// positions are few. NUL and 0x04 (the high bytes of UTF-16 Latin and
// Cyrillic) are poor anchors; so is the blank.
bool PoorAnchor(const Alternative& a, std::size_t i) {
  auto b = static_cast<std::uint8_t>(a.Lower[i]);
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

Alternative BuildAlternative(std::string_view piece, Encoding e, bool case_sensitive) {
  Alternative a;
  for (char ch : piece) {
    auto c = static_cast<std::uint8_t>(ch);
    // Only a "?" of the query is a wildcard; a character whose code happens
    // to be 0x3F in the target encoding is compared as it is.
    bool wild = c == '?';
    CharForms f = FormsOf(c, case_sensitive);
    if (e == Encoding::Unicode) {
      a.Lower += static_cast<char>(text::UnicodeLowByte(f.lower));
      a.Lower += static_cast<char>(f.lower > 0x7F ? 0x04 : 0x00);
      a.Upper += static_cast<char>(text::UnicodeLowByte(f.upper));
      a.Upper += static_cast<char>(f.upper > 0x7F ? 0x04 : 0x00);
      a.Wild.push_back(wild);
      a.Wild.push_back(0);
    } else {
      a.Lower += static_cast<char>(ToPage(f.lower, e));
      a.Upper += static_cast<char>(ToPage(f.upper, e));
      a.Wild.push_back(wild);
    }
  }
  ChooseAnchors(a);
  return a;
}

TermLine BuildLine(const std::string& line, Encoding e, bool case_sensitive) {
  TermLine t;
  std::string_view body = line;
  t.IsNot = !body.empty() && body.front() == '-';
  if (t.IsNot) body.remove_prefix(1);
  t.IsOr = body.find(',') != std::string_view::npos;
  if (t.IsOr) {
    // The pieces that end with a comma; the line itself ends with one.
    std::size_t start = 0;
    for (std::size_t at; (at = body.find(',', start)) != std::string_view::npos; start = at + 1)
      t.Alternatives.push_back(BuildAlternative(body.substr(start, at - start), e, case_sensitive));
  } else {
    t.Alternatives.push_back(BuildAlternative(body, e, case_sensitive));
  }
  t.MinLength = t.Alternatives.front().Length();
  for (const auto& a : t.Alternatives) t.MinLength = std::min(t.MinLength, a.Length());
  t.PatternLength = line.size() * (e == Encoding::Unicode ? 2 : 1);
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
    for (const auto& line : out.Query.TermList) {
      ep.Lines.push_back(BuildLine(line, e, options.CaseSensitive));
      longest = std::max(longest, ep.Lines.back().PatternLength);
    }
    out.Encodings.push_back(std::move(ep));
  }
  out.Overlap = std::min(longest, kMaxOverlap);
  return true;
}

}  // namespace engine

/*
 * Maps case through the tables from the included file, searched with lower_bound, which needs each
 * table sorted by from. ASCII and the Cyrillic capitals are handled inline before any search. Code
 * points past U+FFFF map to themselves, since CasePair holds only 16-bit values.
 */
#include "text/unicode_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "text/cp1251_utf8.h"

namespace text {
namespace {

struct CasePair {
  char16_t from, to;
};

#include "text/unicode_case_tables.inc"

template <std::size_t N>
char32_t Lookup(const CasePair (&pairs)[N], char32_t c) {
  // No table entry can match a value above 0xFFFF. Below 0x80 the callers have already answered.
  if (c < 0x80 || c > 0xFFFF) return c;
  const auto* at = std::lower_bound(std::begin(pairs), std::end(pairs), c,
                                    [](const CasePair& p, char32_t v) { return p.from < v; });
  return at != std::end(pairs) && at->from == c ? at->to : c;
}

template <typename Map>
std::string MapUtf8(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    char32_t cp;
    // A byte that starts no character is copied as it is, with NextUtf8 setting the length to 1,
    // so malformed input passes through unchanged.
    if (NextUtf8(utf8, i, cp, len))
      AppendUtf8(out, map(cp));
    else
      out += utf8[i];
  }
  return out;
}

}  // namespace

char32_t SimpleFold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  // А..Я fold by adding 0x20 without a table search.
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я, the common case
  return Lookup(kFoldPairs, c);
}

char32_t SimpleUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  return Lookup(kUpperPairs, c);
}

char32_t SimpleLower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  return Lookup(kLowerPairs, c);
}

std::string Utf8Upper(std::string_view utf8) { return MapUtf8(utf8, SimpleUpper); }
std::string Utf8Lower(std::string_view utf8) { return MapUtf8(utf8, SimpleLower); }

// Scans the whole fold table linearly for every source that folds to the value. CaseVariants(U'a')
// gives "aA".
std::u32string CaseVariants(char32_t folded) {
  std::u32string out(1, folded);
  if (folded < 0x80) {
    if (folded >= U'a' && folded <= U'z') out += static_cast<char32_t>(folded - 0x20);
    return out;
  }
  for (const CasePair& p : kFoldPairs)
    if (p.to == folded) out += p.from;
  return out;
}

}  // namespace text

/*
 * Matches file names against wildcard masks made of '*', '?' and bracketed sets with ranges and
 * '!' negation, comparing names folded by text::FoldName. ParseMaskList keeps each non-empty
 * trimmed piece that a ';' ends, and MatchesAny tries the masks in turn.
 */
#include "engine/masks.h"

#include <cstdint>

#include "text/name_case.h"

namespace engine {
namespace {

// Matches a bracketed set starting at mask[i] == '['; on success `end` is the
// index after ']'. An unclosed bracket is not a set.
bool SetAt(const std::u32string& mask, std::size_t i, char32_t c, bool& matched,
           std::size_t& end) {
  std::size_t j = i + 1;
  bool negate = j < mask.size() && mask[j] == U'!';
  if (negate) ++j;
  bool hit = false;
  bool first = true;
  // A ']' right after '[' or '[!' is a member of the set, not its end.
  while (j < mask.size() && (mask[j] != U']' || first)) {
    first = false;
    const char32_t lo = mask[j];
    char32_t hi = lo;
    // A '-' followed by anything but ']' makes a range: "[a-c]" takes 'b', while "[a-]" takes 'a'
    // and '-' as two single members.
    if (j + 2 < mask.size() && mask[j + 1] == U'-' && mask[j + 2] != U']') {
      hi = mask[j + 2];
      j += 2;
    }
    if (c >= lo && c <= hi) hit = true;
    ++j;
  }
  if (j >= mask.size()) return false;
  end = j + 1;
  matched = hit != negate;
  return true;
}

}  // namespace

WildMask::WildMask(std::string_view mask) : mask_(mask), folded_(text::FoldedName(mask)) {
  // "*.*" means every file, names without an extension included, as on Windows.
  everything_ = mask_ == "*" || mask_ == "*.*";
}

bool WildMask::Matches(std::string_view name) const {
  if (everything_) return true;
  const std::u32string& m = folded_;
  thread_local std::u32string folded_name;
  text::FoldName(name, folded_name);
  std::size_t mi = 0, ni = 0;
  // star_m is the last '*' seen and star_n the name position where its match ends; on a mismatch
  // that '*' takes one more character and matching resumes after it, so "*.txt" on "a.b.txt" first
  // fails at ".b" and then succeeds from ".txt".
  std::size_t star_m = std::u32string::npos, star_n = 0;
  while (ni < folded_name.size()) {
    const char32_t c = folded_name[ni];
    bool step = false;
    std::size_t next_m = mi + 1;
    if (mi < m.size()) {
      const char32_t p = m[mi];
      if (p == U'*') {
        star_m = mi++;
        star_n = ni;
        continue;
      }
      if (p == U'?') {
        step = true;
      } else if (p == U'[') {
        bool hit = false;
        std::size_t end = 0;
        if (SetAt(m, mi, c, hit, end)) {
          step = hit;
          next_m = end;
        } else {
          // With no closed set, '[' matches only itself.
          step = c == U'[';
        }
      } else {
        step = p == c;
      }
    }
    if (step) {
      mi = next_m;
      ++ni;
    } else if (star_m != std::u32string::npos) {
      mi = star_m + 1;
      ni = ++star_n;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == U'*') ++mi;
  return mi == m.size();
}

std::string Trim(std::string_view text) {
  // Every byte up to space, control bytes included, is trimmed from both ends.
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<std::uint8_t>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<std::uint8_t>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

MaskList ParseMaskList(std::string_view text) {
  MaskList masks;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(';', start)) != std::string_view::npos; start = at + 1) {
    std::string piece = Trim(text.substr(start, at - start));
    if (!piece.empty()) masks.emplace_back(piece);
  }
  return masks;
}

bool MatchesAny(const MaskList& masks, std::string_view name) {
  for (const auto& m : masks)
    if (m.Matches(name)) return true;
  return false;
}

std::string TestList(std::string_view text) {
  std::string s(text);
  // CR LF pairs are removed, not replaced, so the lines are joined with nothing between them.
  for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 2);
  std::erase(s, '\t');
  return Trim(s);
}

}  // namespace engine

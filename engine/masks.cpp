#include "engine/masks.h"

#include <cstdint>

#include "text/codepages.h"

namespace engine {
namespace {

std::uint8_t Fold(char c) { return text::LowerChar(static_cast<std::uint8_t>(c)); }

// Matches a bracketed set starting at mask[i] == '['; on success `end` is the
// index after ']'. An unclosed bracket is not a set.
bool SetAt(const std::string& mask, std::size_t i, std::uint8_t c, bool& matched,
           std::size_t& end) {
  std::size_t j = i + 1;
  bool negate = j < mask.size() && mask[j] == '!';
  if (negate) ++j;
  bool hit = false;
  bool first = true;
  while (j < mask.size() && (mask[j] != ']' || first)) {
    first = false;
    auto lo = static_cast<std::uint8_t>(mask[j]);
    auto hi = lo;
    if (j + 2 < mask.size() && mask[j + 1] == '-' && mask[j + 2] != ']') {
      hi = static_cast<std::uint8_t>(mask[j + 2]);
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

WildMask::WildMask(std::string_view mask) : mask_(mask) {
  for (char c : mask_) folded_ += static_cast<char>(Fold(c));
  // "*.*" means every file, names without an extension included, as on Windows.
  everything_ = mask_ == "*" || mask_ == "*.*";
}

bool WildMask::Matches(std::string_view name) const {
  if (everything_) return true;
  const std::string& m = folded_;
  std::size_t mi = 0, ni = 0;
  std::size_t star_m = std::string::npos, star_n = 0;
  while (ni < name.size()) {
    std::uint8_t c = Fold(name[ni]);
    bool step = false;
    std::size_t next_m = mi + 1;
    if (mi < m.size()) {
      char p = m[mi];
      if (p == '*') {
        star_m = mi++;
        star_n = ni;
        continue;
      }
      if (p == '?') {
        step = true;
      } else if (p == '[') {
        bool hit = false;
        std::size_t end = 0;
        if (SetAt(m, mi, c, hit, end)) {
          step = hit;
          next_m = end;
        } else {
          step = c == '[';
        }
      } else {
        step = static_cast<std::uint8_t>(p) == c;
      }
    }
    if (step) {
      mi = next_m;
      ++ni;
    } else if (star_m != std::string::npos) {
      mi = star_m + 1;
      ni = ++star_n;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

std::string Trim(std::string_view text) {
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
  for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 2);
  std::erase(s, '\t');
  return Trim(s);
}

}  // namespace engine

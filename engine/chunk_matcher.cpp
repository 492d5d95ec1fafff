#include "engine/chunk_matcher.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

bool MatchesAt(const Alternative& alt, const std::uint8_t* p) {
  const auto* lo = reinterpret_cast<const std::uint8_t*>(alt.Lower.data());
  const auto* up = reinterpret_cast<const std::uint8_t*>(alt.Upper.data());
  for (std::size_t i = 0, n = alt.Length(); i < n; ++i)
    if (p[i] != lo[i] && p[i] != up[i] && !alt.Wild[i]) return false;
  return true;
}

std::size_t FindBytes(const Alternative& alt, const std::uint8_t* data, std::size_t from, std::size_t size);

// UTF-8: the letters from `at` on, one by one; a "?" takes any well-formed
// letter, bytes that are not well-formed UTF-8 match nothing.
std::size_t Utf8LengthAt(const Alternative& alt, const std::uint8_t* data, std::size_t at, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t pos = at;
  for (char32_t want : alt.Utf8Chars) {
    if (pos >= size) return kNotFound;
    char32_t cp;
    std::size_t len;
    if (data[pos] < 0x80) {
      cp = data[pos];
      len = 1;
    } else if (!text::NextUtf8(text, pos, cp, len)) {
      return kNotFound;
    }
    if (want != kAnyChar && want != (alt.CaseSensitive ? cp : text::SimpleFold(cp))) return kNotFound;
    pos += len;
  }
  return pos - at;
}

// The start of the letter that ends at `end`, not before `floor`; kNotFound
// when the bytes before `end` end no well-formed letter.
std::size_t LetterBefore(const std::uint8_t* data, std::size_t end, std::size_t floor, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t len = 1; len <= 4 && len <= end - floor; ++len) {
    char32_t cp;
    std::size_t got;
    if (text::NextUtf8(text, end - len, cp, got) && got == len) return end - len;
  }
  return kNotFound;
}

// UTF-8 with a run of letters to look for: a candidate of the run, then the
// leading "?"s stepped back over, then the whole alternative checked.
std::size_t FindUtf8(const Alternative& alt, const std::uint8_t* data, std::size_t from, std::size_t size) {
  if (alt.Length() == 0) {  // "?"s only
    for (std::size_t k = from; k <= size; ++k)
      if (Utf8LengthAt(alt, data, k, size) != kNotFound) return k;
    return kNotFound;
  }
  for (std::size_t k = from + alt.LeadingWild;;) {
    k = FindBytes(alt, data, k, size);  // the run's bytes
    if (k == kNotFound) return kNotFound;
    std::size_t start = k;
    for (std::size_t i = 0; i < alt.LeadingWild && start != kNotFound; ++i) start = LetterBefore(data, start, from, size);
    if (start != kNotFound && Utf8LengthAt(alt, data, start, size) != kNotFound) return start;
    ++k;
  }
}

bool HasNonAsciiByte(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] > 0x7F || p[i] < 0x05) return true;
  return false;
}

// Result of looking for one term line in a chunk.
struct LineScan {
  enum Kind { NotFound, Found, ZeroByte } kind = NotFound;
  std::size_t at = 0;
  std::size_t length = 0;  // of the text the alternative that matched took
};

// Any other alternative that matches at the same place and comes first in
// line order is the one the line is counted by.
LineScan FoundAt(const TermLine& line, std::size_t at, const std::uint8_t* data, std::size_t size) {
  for (const auto& alt : line.Alternatives) {
    const std::size_t length = MatchLengthAt(alt, data, at, size);
    if (length != kNotFound) return {LineScan::Found, at, length};
  }
  return {};
}

// `first_zero` is the first NUL of the chunk (or `size`) when NULs reject the
// file, else `size`. Every byte of the chunk is tested for NUL before the line
// is compared at its place, so a NUL before the first match, or anywhere in a
// chunk without a match, rejects the file.
LineScan ScanLine(const TermLine& line, const std::uint8_t* data, std::size_t size,
                  std::size_t first_zero) {
  std::size_t best = kNotFound;
  for (const auto& alt : line.Alternatives) {
    // Only places up to the best one so far can improve on it.
    std::size_t limit = best == kNotFound ? size : std::min(size, best + alt.MaxLength);
    std::size_t at = FindAlternative(alt, data, 0, limit);
    if (at < best) best = at;
  }
  const bool zero_first = first_zero < size && (best == kNotFound || first_zero <= best);
  if (zero_first) return {LineScan::ZeroByte};
  if (best == kNotFound) return {};
  return FoundAt(line, best, data, size);
}

LineScan ScanLineReference(const TermLine& line, const std::uint8_t* data, std::size_t size,
                           bool test_zero) {
  for (std::size_t k = 0; k == 0 || k < size; ++k) {
    if (test_zero && k < size && data[k] == 0) return {LineScan::ZeroByte};
    LineScan found = FoundAt(line, k, data, size);
    if (found.kind == LineScan::Found) return found;
  }
  return {};
}

template <typename Scan>
ChunkOutcome Decide(const PatternSet& patterns, const std::uint8_t* data, bool text_only, Scan scan,
                    bool (*accept)(Encoding) = nullptr) {
  ChunkOutcome out;
  const int line_count = patterns.LineCount();
  for (const auto& ep : patterns.Encodings) {
    if (accept && !accept(ep.Enc)) continue;
    const bool test_zero = text_only && ep.Enc != Encoding::Unicode;
    int counter = 0;
    for (const auto& line : ep.Lines) {
      LineScan r = scan(line, test_zero);
      if (r.kind == LineScan::ZeroByte) {
        out.kind = ChunkOutcome::Reject;
        return out;
      }
      if (r.kind != LineScan::Found) continue;
      if (line.IsNot) {
        out.kind = ChunkOutcome::Reject;
        return out;
      }
      ++counter;
      if (HasNonAsciiByte(data + r.at, r.length)) ++out.non_ascii_hits;
      if (counter == line_count) {
        out.kind = ChunkOutcome::Match;
        out.enc = ep.Enc;
        return out;
      }
    }
    if (counter + patterns.Query.NotCount == line_count) {
      out.kind = ChunkOutcome::Match;
      out.enc = ep.Enc;
      return out;
    }
  }
  return out;
}

#if defined(__SSE2__)
inline unsigned CandidateMask(const std::uint8_t* p, __m128i lo, __m128i up) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lo), _mm_cmpeq_epi8(v, up))));
}
#endif

std::size_t FindBytes(const Alternative& alt, const std::uint8_t* data, std::size_t from, std::size_t size) {
  const std::size_t len = alt.Length();
  if (len > size || from > size - len) return kNotFound;
  const std::size_t last = size - len;  // last place where it fits
  if (alt.AnchorCount == 0) return from;
  const std::size_t a1 = alt.Anchor1, a2 = alt.Anchor2;
  const auto lo1 = static_cast<std::uint8_t>(alt.Lower[a1]), up1 = static_cast<std::uint8_t>(alt.Upper[a1]);
  const auto lo2 = static_cast<std::uint8_t>(alt.Lower[a2]), up2 = static_cast<std::uint8_t>(alt.Upper[a2]);
  std::size_t k = from;
#if defined(__SSE2__)
  const __m128i vlo1 = _mm_set1_epi8(static_cast<char>(lo1)), vup1 = _mm_set1_epi8(static_cast<char>(up1));
  const __m128i vlo2 = _mm_set1_epi8(static_cast<char>(lo2)), vup2 = _mm_set1_epi8(static_cast<char>(up2));
  // Sixteen places at a time: both anchors must hold before the whole
  // alternative is compared.
  while (k + 16 <= last + 1) {
    unsigned mask = CandidateMask(data + k + a1, vlo1, vup1) & CandidateMask(data + k + a2, vlo2, vup2);
    while (mask) {
      unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
      if (MatchesAt(alt, data + k + bit)) return k + bit;
      mask &= mask - 1;
    }
    k += 16;
  }
#endif
  for (; k <= last; ++k) {
    std::uint8_t b1 = data[k + a1], b2 = data[k + a2];
    if ((b1 == lo1 || b1 == up1) && (b2 == lo2 || b2 == up2) && MatchesAt(alt, data + k)) return k;
  }
  return kNotFound;
}

}  // namespace

std::size_t FindAlternative(const Alternative& alt, const std::uint8_t* data, std::size_t from,
                            std::size_t size) {
  if (alt.Impossible) return kNotFound;
  return alt.Utf8 ? FindUtf8(alt, data, from, size) : FindBytes(alt, data, from, size);
}

std::size_t MatchLengthAt(const Alternative& alt, const std::uint8_t* data, std::size_t at, std::size_t size) {
  if (alt.Impossible || at > size) return kNotFound;
  if (alt.Utf8) return Utf8LengthAt(alt, data, at, size);
  return alt.Length() <= size - at && MatchesAt(alt, data + at) ? alt.Length() : kNotFound;
}

ChunkOutcome MatchChunk(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                        bool text_only) {
  std::size_t first_zero = size;
  bool zero_known = false;
  return Decide(patterns, data, text_only, [&](const TermLine& line, bool test_zero) {
    if (test_zero && !zero_known) {
      const void* z = std::memchr(data, 0, size);
      first_zero = z ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - data) : size;
      zero_known = true;
    }
    return ScanLine(line, data, size, test_zero ? first_zero : size);
  });
}

ChunkOutcome MatchText(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                       bool (*accept)(Encoding)) {
  return Decide(
      patterns, data, false,
      [&](const TermLine& line, bool) { return ScanLine(line, data, size, size); }, accept);
}

ChunkOutcome MatchChunkReference(const PatternSet& patterns, const std::uint8_t* data,
                                 std::size_t size, bool text_only) {
  return Decide(patterns, data, text_only, [&](const TermLine& line, bool test_zero) {
    return ScanLineReference(line, data, size, test_zero);
  });
}

}  // namespace engine

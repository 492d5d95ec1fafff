#include "engine/chunk_matcher.h"

#include <algorithm>
#include <cstring>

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

bool HasNonAsciiByte(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] > 0x7F || p[i] < 0x05) return true;
  return false;
}

// Result of looking for one term line in a chunk.
struct LineScan {
  enum Kind { NotFound, Found, ZeroByte } kind = NotFound;
  const Alternative* alt = nullptr;  // the alternative that matched
  std::size_t at = 0;
};

// Any other alternative that matches at the same place and comes first in
// line order is the one the line is counted by.
LineScan FoundAt(const TermLine& line, std::size_t at, const std::uint8_t* data, std::size_t size) {
  for (const auto& alt : line.Alternatives)
    if (at + alt.Length() <= size && MatchesAt(alt, data + at)) return {LineScan::Found, &alt, at};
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
    std::size_t limit = best == kNotFound ? size : std::min(size, best + alt.Length());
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
    for (const auto& alt : line.Alternatives)
      if (k + alt.Length() <= size && MatchesAt(alt, data + k)) return {LineScan::Found, &alt, k};
  }
  return {};
}

template <typename Scan>
ChunkOutcome Decide(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                    bool text_only, Scan scan) {
  ChunkOutcome out;
  const int line_count = static_cast<int>(patterns.Query.TermList.size());
  for (const auto& ep : patterns.Encodings) {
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
      if (HasNonAsciiByte(data + r.at, r.alt->Length())) ++out.non_ascii_hits;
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

}  // namespace

std::size_t FindAlternative(const Alternative& alt, const std::uint8_t* data, std::size_t from,
                            std::size_t size) {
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

ChunkOutcome MatchChunk(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                        bool text_only) {
  std::size_t first_zero = size;
  bool zero_known = false;
  return Decide(patterns, data, size, text_only, [&](const TermLine& line, bool test_zero) {
    if (test_zero && !zero_known) {
      const void* z = std::memchr(data, 0, size);
      first_zero = z ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - data) : size;
      zero_known = true;
    }
    return ScanLine(line, data, size, test_zero ? first_zero : size);
  });
}

ChunkOutcome MatchChunkReference(const PatternSet& patterns, const std::uint8_t* data,
                                 std::size_t size, bool text_only) {
  return Decide(patterns, data, size, text_only, [&](const TermLine& line, bool test_zero) {
    return ScanLineReference(line, data, size, test_zero);
  });
}

}  // namespace engine

// Decides whether one chunk of a file satisfies the query: every encoding in
// order, every term line in order, AND/OR/NOT, the case forms, "?" and the
// text-only rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/patterns.h"

namespace engine {

struct ChunkOutcome {
  enum Kind { NoMatch, Match, Reject } kind = NoMatch;
  Encoding enc = Encoding::Default;  // the encoding that matched
  // Term lines found in this chunk whose matched bytes hold a byte above
  // 0x7F or below 0x05 (over all encodings tried): 0 means the note "Default".
  int non_ascii_hits = 0;
};

ChunkOutcome MatchChunk(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                        bool text_only);

// The same decision over a whole text, in the encodings `accept` takes only
// (an RTF document's text is Windows-1251), without the text-only rule.
ChunkOutcome MatchText(const PatternSet& patterns, const std::uint8_t* data, std::size_t size,
                       bool (*accept)(Encoding));

// The same decision by plain position-by-position comparison; the fast
// matcher must agree with it on every input.
ChunkOutcome MatchChunkReference(const PatternSet& patterns, const std::uint8_t* data,
                                 std::size_t size, bool text_only);

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// First place at or after `from` where the alternative matches and fits
// below `size`; kNotFound when there is none.
std::size_t FindAlternative(const Alternative& alt, const std::uint8_t* data, std::size_t from,
                            std::size_t size);

// The length of the text the alternative matches at `at` (all of it below
// `size`); kNotFound when it does not match there.
std::size_t MatchLengthAt(const Alternative& alt, const std::uint8_t* data, std::size_t at, std::size_t size);

}  // namespace engine

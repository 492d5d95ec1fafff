// Byte patterns of a query in every encoding a search tries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding.h"
#include "engine/query.h"

namespace engine {

// One alternative of a term line (a plain line has exactly one): at every
// place either byte, or any byte where the query had "?".
struct Alternative {
  std::string Lower;
  std::string Upper;
  std::vector<std::uint8_t> Wild;  // 1 where any byte matches
  // Two places used to pick candidates quickly (see chunk_matcher.cpp);
  // AnchorCount is 0 for an alternative made of wildcards only.
  std::size_t Anchor1 = 0, Anchor2 = 0;
  int AnchorCount = 0;
  std::size_t Length() const { return Lower.size(); }
};

struct TermLine {
  bool IsNot = false;
  bool IsOr = false;
  std::vector<Alternative> Alternatives;
  std::size_t MinLength = 0;      // shortest alternative in bytes
  std::size_t PatternLength = 0;  // the whole line in bytes, marker and commas included
};

struct EncodingPatterns {
  Encoding Enc = Encoding::Default;
  std::vector<TermLine> Lines;
};

// A term line longer than this many bytes still searches, but a match that
// straddles two chunks may be missed: the chunks overlap by at most this much
// so that every chunk moves the file position on by at least half a chunk.
inline constexpr std::size_t kChunkSize = 65536;
inline constexpr std::size_t kMaxOverlap = kChunkSize / 2;

struct PatternSet {
  ParsedQuery Query;
  std::vector<EncodingPatterns> Encodings;  // in EncodingList order
  std::size_t Overlap = 0;
};

struct PatternOptions {
  bool CaseSensitive = false;  // cReg
  CodePageChoice Pages;
};

// False when the normalised query or the list of encodings is empty.
bool BuildPatterns(std::string_view query, const PatternOptions& options, PatternSet& out);

}  // namespace engine

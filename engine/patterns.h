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
//
// In UTF-8 a place of Lower/Upper is one byte of the run of letters that
// follows the alternative's leading "?"s, up to its next "?": bytes that
// pick candidates. Whether a candidate matches is decided letter by letter
// (Utf8Chars), since a "?" stands for a letter of one to four bytes and a
// letter may have more case forms than two.
struct Alternative {
  std::string Lower;
  std::string Upper;
  std::vector<std::uint8_t> Wild;  // 1 where any byte matches
  // Two places used to pick candidates quickly (see chunk_matcher.cpp);
  // AnchorCount is 0 for an alternative made of wildcards only.
  std::size_t Anchor1 = 0, Anchor2 = 0;
  int AnchorCount = 0;
  // A letter the encoding cannot hold: the alternative never matches.
  bool Impossible = false;
  // UTF-8 only: the letters (folded unless case-sensitive), kAnyChar for "?".
  bool Utf8 = false;
  bool CaseSensitive = false;
  std::u32string Utf8Chars;
  std::size_t LeadingWild = 0;  // "?"s before the run in Lower/Upper
  std::size_t MaxLength = 0;    // the longest text it can match, in bytes
  std::size_t Length() const { return Lower.size(); }
};

inline constexpr char32_t kAnyChar = 0xFFFFFFFF;

struct TermLine {
  bool IsNot = false;
  bool IsOr = false;
  std::vector<Alternative> Alternatives;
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
  int LineCount() const { return static_cast<int>(Query.Lines.size()); }
};

struct PatternOptions {
  bool CaseSensitive = false;  // cReg
  CodePageChoice Pages;
};

// False when the normalised query or the list of encodings is empty.
bool BuildPatterns(std::string_view query, const PatternOptions& options, PatternSet& out);

}  // namespace engine

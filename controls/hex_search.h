// The hex view's search for the query's terms in the file's bytes, in the
// view code page, forwards and backwards, streaming the file in blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/hex_code_page.h"
#include "controls/hex_source.h"

namespace controls {

// A term as bytes of the view code page: a file byte matches place j when it
// equals either variant's byte j, or the second variant has "?" there.
struct HexTerm {
  std::string first;
  std::string second;
};

// The terms of a query (UTF-8): the pieces of engine::HexPieces (a NOT
// piece keeps its "-"), as bytes of the view code page: the single-byte
// pages through Windows-1251 (a piece holding a letter Windows-1251 lacks
// is left out there), UTF-8 as it is, Unicode as UTF-16LE. Without case
// sensitivity the variants are the lower- and upper-case text (Windows-1251
// case for the single-byte pages, Unicode's simple case mappings for the
// others).
std::vector<HexTerm> HexSearchTerms(std::string_view query, bool case_sensitive, ViewCodePage page);

// Windows-1251 text as UTF-16LE bytes (Latin and Russian letters).
std::string Cp1251ToUtf16(std::string_view text);
// UTF-8 text as UTF-16LE bytes.
std::string Utf8ToUtf16Bytes(std::string_view utf8);

struct HexMatch {
  std::int64_t offset = 0;
  std::int64_t length = 0;
  bool operator==(const HexMatch&) const = default;
};

struct HexSearchResult {
  std::optional<HexMatch> match;
  bool read_error = false;
};

bool HexTermMatches(const std::uint8_t* bytes, const HexTerm& term);

// The first match starting at or after `start`; at one offset the earlier
// term wins. Blocks overlap so that no match across a block edge is missed.
HexSearchResult FindForward(ByteSource& source, std::int64_t start, const std::vector<HexTerm>& terms,
                            std::size_t block_size = kHexWindowSize);
// The match starting last among those that end at or before `end`; at one
// offset the earlier term wins.
HexSearchResult FindBackward(ByteSource& source, std::int64_t end, const std::vector<HexTerm>& terms,
                             std::size_t block_size = kHexWindowSize);

}  // namespace controls

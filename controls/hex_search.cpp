/*
 * Searches a ByteSource for the hex view's query, forward or backward, reading it in blocks.
 * HexSearchTerms turns each query piece into a pair of equal-length byte strings in the view's
 * code page, lower case and upper case. HexTermMatches accepts a byte equal to either, or any byte
 * where the upper string has '?'. Neighbouring blocks overlap by the longest term less one byte,
 * so a match across a block edge is still found. Both finders stop at the first match or the first
 * failed read.
 */
#include "controls/hex_search.h"

#include <algorithm>
#include <array>

#include "engine/query.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"
#include "text/unicode_text.h"

namespace controls {

namespace {

std::string ToViewBytes(const std::string& text, ViewCodePage page) {
  // Windows-1251 and UTF-8 keep the text unchanged; Unicode goes through Cp1251ToUtf16, and the
  // three table pages go through their ToEncodingTable.
  if (page == ViewCodePage::Unicode) return Cp1251ToUtf16(text);
  if (auto recoded = RecodedPage(page)) return text::Recode(text, text::ToEncodingTable(*recoded));
  return text;
}

// Bytes that can start a match: places where no term can start are skipped
// without trying the terms.
std::array<bool, 256> FirstBytes(const std::vector<HexTerm>& terms) {
  std::array<bool, 256> set{};
  for (const auto& t : terms) {
    // An empty term adds nothing. A '?' at the start of a term's upper string means any byte may
    // start a match, so the filter is switched off entirely.
    if (t.first.empty()) continue;
    if (t.second[0] == '?') {
      set.fill(true);
      break;
    }
    // The first bytes of both case forms are admitted.
    set[static_cast<std::uint8_t>(t.first[0])] = true;
    set[static_cast<std::uint8_t>(t.second[0])] = true;
  }
  return set;
}

// This is zero when there are no terms or all are empty; both finders then return no match without
// reading.
std::size_t Longest(const std::vector<HexTerm>& terms) {
  std::size_t n = 0;
  for (const auto& t : terms) n = std::max(n, t.first.size());
  return n;
}

}  // namespace

std::string Cp1251ToUtf16(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    std::uint8_t lo = c, hi = 0;
    // C0..FF hex become U+0410..U+044F (C0 gives 10 04); A8 and B8 become U+0401 and U+0451. Every
    // other byte becomes its own low byte followed by 00, in little-endian order.
    if (c >= 0xC0) {
      lo = static_cast<std::uint8_t>(c - 0xB0);
      hi = 0x04;
    } else if (c == 0xA8) {
      lo = 0x01;
      hi = 0x04;
    } else if (c == 0xB8) {
      lo = 0x51;
      hi = 0x04;
    }
    out += static_cast<char>(lo);
    out += static_cast<char>(hi);
  }
  return out;
}

std::vector<HexTerm> HexSearchTerms(std::string_view query, bool case_sensitive, ViewCodePage page) {
  std::vector<HexTerm> terms;
  for (const std::string& piece : engine::HexPieces(engine::ParseQueryText(query))) {
    // For the Unicode pages the UTF-8 text itself is case-mapped; the single-byte pages go through
    // Windows-1251 first.
    if (page == ViewCodePage::Utf8 || page == ViewCodePage::Unicode) {
      // Unicode's simple case mappings keep every letter's length.
      std::string first = case_sensitive ? piece : text::Utf8Lower(piece);
      // second is the upper form of the already lowered text, so mixed-case input still yields one
      // lower and one upper form; with case_sensitive, both strings are the piece itself.
      std::string second = case_sensitive ? piece : text::Utf8Upper(first);
      if (page == ViewCodePage::Utf8) terms.push_back({std::move(first), std::move(second)});
      else terms.push_back({Utf8ToUtf16Bytes(first), Utf8ToUtf16Bytes(second)});
      continue;
    }
    // A single-byte page holds what Windows-1251 holds; a piece with any
    // other letter cannot be in it.
    if (!text::IsCp1251Utf8(piece)) continue;
    const std::string cp1251 = text::Utf8ToCp1251(piece);
    std::string first = case_sensitive ? cp1251 : text::LowerCase(cp1251);
    std::string second = case_sensitive ? cp1251 : text::UpperCase(first);
    // Both forms go through the same conversion, so they keep equal length, which HexTermMatches
    // relies on when it indexes term.second by j.
    terms.push_back({ToViewBytes(first, page), ToViewBytes(second, page)});
  }
  return terms;
}

// UTF-16 little-endian, low byte first, the same order Cp1251ToUtf16 writes.
std::string Utf8ToUtf16Bytes(std::string_view utf8) {
  std::string out;
  for (char16_t u : text::Utf8ToUtf16(utf8)) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// It reads term.first.size() bytes from bytes, and the caller must make sure they are all there.
// Only the upper string marks a '?' wildcard.
bool HexTermMatches(const std::uint8_t* bytes, const HexTerm& term) {
  for (std::size_t j = 0; j < term.first.size(); ++j) {
    const auto a = static_cast<std::uint8_t>(term.first[j]);
    const auto b = static_cast<std::uint8_t>(term.second[j]);
    if (bytes[j] != a && bytes[j] != b && b != '?') return false;
  }
  return true;
}

HexSearchResult FindForward(ByteSource& source, std::int64_t start, const std::vector<HexTerm>& terms,
                            std::size_t block_size) {
  HexSearchResult result;
  const std::size_t longest = Longest(terms);
  const std::int64_t size = source.Size();
  // No usable term, or a negative start, finds nothing without reading.
  if (longest == 0 || start < 0) return result;
  // A negative size means the source failed, and it is reported as a read error.
  if (size < 0) {
    result.read_error = true;
    return result;
  }
  // A block is at least twice the longest term, so each step moves forward by at least longest+1
  // bytes.
  block_size = std::max(block_size, 2 * longest);
  std::vector<std::uint8_t> block(block_size);
  const auto first_bytes = FirstBytes(terms);
  std::int64_t pos = start;
  while (pos < size) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(block_size, size - pos));
    const std::int64_t got = source.ReadAt(pos, block.data(), want);
    // A read of nothing ends the search; only a negative count sets read_error.
    if (got <= 0) {
      result.read_error = got < 0;
      return result;
    }
    const auto len = static_cast<std::size_t>(got);
    // A short read is taken as the end, so a file that shrank ends the search instead of looping.
    const bool last = pos + got >= size || len < want;
    // Inside the file every term fits at the positions before the last
    // (longest - 1) bytes; those are tried again at the start of the next block.
    const std::size_t limit = last ? len : len - longest + 1;
    for (std::size_t p = 0; p < limit; ++p) {
      if (!first_bytes[block[p]]) continue;
      for (const auto& t : terms)
        if (p + t.first.size() <= len && HexTermMatches(block.data() + p, t)) {
          result.match = HexMatch{pos + static_cast<std::int64_t>(p), static_cast<std::int64_t>(t.first.size())};
          return result;
        }
    }
    if (last) break;
    // Example: block 4096, longest 5, a full block gives limit 4092; the next block starts at
    // pos+4092 and retries the last four positions.
    pos += static_cast<std::int64_t>(limit);
  }
  return result;
}

HexSearchResult FindBackward(ByteSource& source, std::int64_t end, const std::vector<HexTerm>& terms,
                             std::size_t block_size) {
  HexSearchResult result;
  const std::size_t longest = Longest(terms);
  const std::int64_t size = source.Size();
  if (longest == 0) return result;
  if (size < 0) {
    result.read_error = true;
    return result;
  }
  // end is exclusive: positions below it are tried, and it is clamped to the current size.
  end = std::min(end, size);
  if (end <= 0) return result;
  block_size = std::max(block_size, 2 * longest);
  std::vector<std::uint8_t> block(block_size);
  const auto first_bytes = FirstBytes(terms);
  // Positions are tried from high to low; `next` is the highest not yet
  // tried. Each block reaches (longest - 1) bytes past it so every term
  // starting there fits.
  std::int64_t next = end - 1;
  std::int64_t block_end = end;
  while (next >= 0) {
    // The block ends at block_end and starts block_size bytes earlier, or at 0.
    const std::int64_t block_start = std::max<std::int64_t>(0, block_end - static_cast<std::int64_t>(block_size));
    const auto want = static_cast<std::size_t>(block_end - block_start);
    const std::int64_t got = source.ReadAt(block_start, block.data(), want);
    // A zero read where bytes were requested ends the search without setting read_error.
    if (got < 0 || (got == 0 && want > 0)) {
      result.read_error = got < 0;
      return result;
    }
    const auto len = static_cast<std::size_t>(got);  // short when the file shrank
    // Positions above next lie in the overlap and were already tried with the previous block.
    for (std::int64_t p = next; p >= block_start; --p) {
      const auto at = static_cast<std::size_t>(p - block_start);
      // at >= len skips positions that a short read did not reach.
      if (at >= len || !first_bytes[block[at]]) continue;
      for (const auto& t : terms)
        if (at + t.first.size() <= len && HexTermMatches(block.data() + at, t)) {
          result.match = HexMatch{p, static_cast<std::int64_t>(t.first.size())};
          return result;
        }
    }
    next = block_start - 1;
    // The next block reaches longest-1 bytes past block_start, so terms starting just below it are
    // read whole. Example: size 100, block 32, longest 4: the first block covers 68..100, and the
    // next ends at 71 and tries 67 downward.
    block_end = block_start + static_cast<std::int64_t>(longest) - 1;
  }
  return result;
}

}  // namespace controls

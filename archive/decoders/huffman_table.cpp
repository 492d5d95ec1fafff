#include "archive/decoders/huffman_table.h"

#include <algorithm>

namespace archive {

HuffmanTable::HuffmanTable(int symbols, int lookup_bits)
    : symbols_(symbols), lookup_bits_(lookup_bits) {
  // At most one secondary table per long code, and no more than the primary
  // table has entries.
  const std::size_t primary = std::size_t{1} << lookup_bits;
  const std::size_t links = std::min(primary, static_cast<std::size_t>(symbols));
  table_.resize(primary + links * (std::size_t{1} << (kMaxBits - lookup_bits)));
}

void HuffmanTable::BuildSingle(int symbol) {
  std::fill(table_.begin(), table_.begin() + (std::size_t{1} << lookup_bits_),
            static_cast<std::uint32_t>(symbol));
}

bool HuffmanTable::Build(const std::uint8_t* lengths) {
  std::uint16_t count[kMaxBits + 1] = {};
  for (int s = 0; s < symbols_; ++s) {
    if (lengths[s] > kMaxBits) return false;
    ++count[lengths[s]];
  }
  // The lengths must describe a complete prefix code.
  std::uint32_t space = 0;
  for (int len = 1; len <= kMaxBits; ++len) space += std::uint32_t{count[len]} << (kMaxBits - len);
  if (space != (1u << kMaxBits)) return false;

  // The first code of each length, in the 16-bit code space.
  std::uint32_t next[kMaxBits + 1] = {};
  for (int len = 1, code = 0; len <= kMaxBits; ++len) {
    next[len] = static_cast<std::uint32_t>(code) << (kMaxBits - len);
    code = (code + count[len]) << 1;
  }

  const int sub_bits = kMaxBits - lookup_bits_;
  const std::uint32_t primary = 1u << lookup_bits_;
  const std::uint32_t sub_size = 1u << sub_bits;
  std::fill(table_.begin(), table_.begin() + primary, 0u);
  std::uint32_t used = primary;  // end of the secondary tables made so far
  // In symbol order each length's codes come in increasing order, as the
  // canonical code assigns them.
  for (int s = 0; s < symbols_; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    const std::uint32_t code = next[len];  // left-aligned to 16 bits
    next[len] += 1u << (kMaxBits - len);
    const std::uint32_t entry = static_cast<std::uint32_t>(len) << 16 | static_cast<std::uint32_t>(s);
    if (len <= lookup_bits_) {
      const std::uint32_t first = code >> sub_bits;
      const std::uint32_t span = 1u << (lookup_bits_ - len);
      std::fill(table_.begin() + first, table_.begin() + first + span, entry);
      continue;
    }
    std::uint32_t& link = table_[code >> sub_bits];
    if (!(link & kLink)) {
      // A complete code has at most min(primary, symbols) such prefixes,
      // which the constructor sized for.
      if (used + sub_size > table_.size()) return false;
      link = kLink | used;
      used += sub_size;
    }
    const std::uint32_t base = link & ~kLink;
    const std::uint32_t first = code & (sub_size - 1);
    const std::uint32_t span = 1u << (kMaxBits - len);
    std::fill(table_.begin() + base + first, table_.begin() + base + first + span, entry);
  }
  return true;
}

}  // namespace archive

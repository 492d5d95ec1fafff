#include "archive/decoders/huffman_table.h"

#include <algorithm>

namespace archive {

HuffmanTable::HuffmanTable(int symbols, int lookup_bits)
    : symbols_(symbols),
      lookup_bits_(lookup_bits),
      lookup_(std::size_t{1} << lookup_bits),
      sorted_(static_cast<std::size_t>(symbols)) {}

void HuffmanTable::BuildSingle(int symbol) { single_ = symbol; }

bool HuffmanTable::Build(const std::uint8_t* lengths) {
  single_ = -1;
  for (auto& c : count_) c = 0;
  for (int s = 0; s < symbols_; ++s) {
    if (lengths[s] > kMaxBits) return false;
    ++count_[lengths[s]];
  }
  // The lengths must describe a complete prefix code.
  std::uint32_t space = 0;
  for (int len = 1; len <= kMaxBits; ++len) space += std::uint32_t{count_[len]} << (kMaxBits - len);
  if (space != (1u << kMaxBits)) return false;

  std::uint16_t offset[kMaxBits + 2] = {};
  for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = offset[len] + count_[len];
  for (int s = 0; s < symbols_; ++s)
    if (lengths[s] != 0) sorted_[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);

  // Short codes fill their range of the lookup table; longer ones leave
  // length 0 there and are walked bit by bit.
  std::fill(lookup_.begin(), lookup_.end(), 0u);
  std::uint32_t code = 0;
  std::size_t index = 0;
  for (int len = 1; len <= kMaxBits; ++len) {
    for (int i = 0; i < count_[len]; ++i, ++code, ++index) {
      if (len > lookup_bits_) continue;
      std::uint32_t first = code << (lookup_bits_ - len);
      std::uint32_t span = 1u << (lookup_bits_ - len);
      std::uint32_t entry = (static_cast<std::uint32_t>(len) << 16) | sorted_[index];
      for (std::uint32_t k = 0; k < span; ++k) lookup_[first + k] = entry;
    }
    code <<= 1;
  }
  return true;
}

int HuffmanTable::DecodeLong(MsbBitReader& in) const {
  std::uint32_t bits = in.Peek(kMaxBits);
  std::uint32_t code = 0;   // code read so far
  std::uint32_t first = 0;  // first code of this length
  std::uint32_t index = 0;  // index of that code in sorted_
  for (int len = 1; len <= kMaxBits; ++len) {
    code |= (bits >> (kMaxBits - len)) & 1;
    std::uint32_t count = count_[len];
    if (code - first < count) {
      in.Skip(len);
      return sorted_[index + (code - first)];
    }
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;  // not reached for a complete code
}

}  // namespace archive

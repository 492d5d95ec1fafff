// Canonical Huffman code tables as LHA and ARJ transmit them: code lengths per
// symbol (0 = unused, at most 16 bits), codes assigned in order of length and,
// within a length, of symbol. Decoding looks up the first `lookup_bits` bits
// in a table and walks the canonical code for longer codes.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/decoders/bit_reader.h"

namespace archive {

class HuffmanTable {
 public:
  static constexpr int kMaxBits = 16;

  HuffmanTable(int symbols, int lookup_bits);

  // Builds the code from `lengths` (symbols() values). False when the lengths
  // do not fill the code space exactly or a length is above 16.
  bool Build(const std::uint8_t* lengths);
  // A code of one symbol that takes no bits.
  void BuildSingle(int symbol);

  int Decode(MsbBitReader& in) const {
    if (single_ >= 0) return single_;
    std::uint32_t entry = lookup_[in.Peek(lookup_bits_)];
    int len = static_cast<int>(entry >> 16);
    if (len != 0) {
      in.Skip(len);
      return static_cast<int>(entry & 0xFFFF);
    }
    return DecodeLong(in);
  }
  int symbols() const { return symbols_; }

 private:
  int DecodeLong(MsbBitReader& in) const;

  int symbols_;
  int lookup_bits_;
  int single_ = -1;
  std::vector<std::uint32_t> lookup_;  // length << 16 | symbol; length 0: longer code
  std::uint16_t count_[kMaxBits + 1] = {};
  std::vector<std::uint16_t> sorted_;  // symbols in code order
};

}  // namespace archive

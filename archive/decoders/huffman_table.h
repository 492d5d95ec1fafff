// Canonical Huffman code tables as LHA and ARJ transmit them: code lengths per
// symbol (0 = unused, at most 16 bits), codes assigned in order of length and,
// within a length, of symbol. Decoding is two table look-ups at most: the
// first `lookup_bits` bits index the primary table, whose entry is either the
// symbol and its length or, for codes longer than `lookup_bits`, a link to a
// secondary table indexed by the remaining bits up to 16.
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
  // A code of one symbol that takes no bits (every entry: length 0).
  void BuildSingle(int symbol);

  // Always a symbol below symbols(): a built code is complete, so every
  // entry either side of a link is filled.
  int Decode(MsbBitReader& in) const {
    std::uint32_t entry = table_[in.Peek(lookup_bits_)];
    if (entry & kLink) {
      const std::uint32_t rest = in.Peek(kMaxBits) & ((1u << (kMaxBits - lookup_bits_)) - 1);
      entry = table_[(entry & ~kLink) + rest];
    }
    in.Skip(static_cast<int>(entry >> 16));
    return static_cast<int>(entry & 0xFFFF);
  }
  // The same, when the caller made sure `in` holds 16 bits (MsbBitReader::Need).
  int DecodeHeld(MsbBitReader& in) const {
    std::uint32_t entry = table_[in.Look(lookup_bits_)];
    if (entry & kLink) {
      const std::uint32_t rest = in.Look(kMaxBits) & ((1u << (kMaxBits - lookup_bits_)) - 1);
      entry = table_[(entry & ~kLink) + rest];
    }
    in.Drop(static_cast<int>(entry >> 16));
    return static_cast<int>(entry & 0xFFFF);
  }
  int symbols() const { return symbols_; }

 private:
  // Entries are length << 16 | symbol, or kLink | index of a secondary table.
  static constexpr std::uint32_t kLink = 1u << 31;

  int symbols_;
  int lookup_bits_;
  // The primary table, then the secondary tables (2^(16 - lookup_bits)
  // entries each, one per primary entry that long codes start with).
  std::vector<std::uint32_t> table_;
};

}  // namespace archive

// Most-significant-bit-first reader over a byte source, as the LZ-Huffman
// decoders of LHA and ARJ read their streams. Past the end of the input it
// supplies zero bits and counts them, so a decoder can tell a stream that
// ended early from one that merely ended on a byte boundary.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archive/decoders/buffered_bytes.h"

namespace archive {

class MsbBitReader {
 public:
  explicit MsbBitReader(ByteSource& source, std::size_t buffer_size = 1u << 16)
      : bytes_(source, buffer_size) {}

  // The next `n` bits (1..32) without taking them.
  std::uint32_t Peek(int n) {
    if (count_ < n) Refill();
    return static_cast<std::uint32_t>(bits_ >> (64 - n));
  }
  void Skip(int n) {
    if (count_ < n) Refill();
    bits_ <<= n;
    count_ -= n;
  }
  // Takes `n` bits (0..32).
  std::uint32_t Get(int n) {
    if (n == 0) return 0;
    std::uint32_t v = Peek(n);
    bits_ <<= n;
    count_ -= n;
    return v;
  }
  std::uint32_t GetBit() { return Get(1); }

  // For a decoder's inner loop: Need(n) (n up to 57) makes sure `n` bits are
  // held; then up to that many are read with Look and Drop, which do not
  // check. Look takes 1..32.
  void Need(int n) {
    if (count_ < n) Refill();
  }
  std::uint32_t Look(int n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
  void Drop(int n) {
    bits_ <<= n;
    count_ -= n;
  }

  // Bits taken beyond the real end of the input (0 while inside it).
  std::uint64_t OverrunBits() const {
    std::uint64_t fed = padding_bytes_ * 8;
    return fed > static_cast<std::uint64_t>(count_) ? fed - count_ : 0;
  }
  bool Overran() const { return padding_bytes_ != 0 && OverrunBits() > 0; }
  bool ReadFailed() const { return bytes_.ReadFailed(); }

 private:
  void Refill() {
    // Whole bytes at once while the buffer holds eight.
    if (const std::uint8_t* p = bytes_.Buffered(8)) {
      std::uint64_t v;
      std::memcpy(&v, p, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      const int take = (64 - count_) >> 3;
      v &= ~std::uint64_t{0} << (64 - 8 * take);
      bits_ |= v >> count_;
      count_ += 8 * take;
      bytes_.Skip(static_cast<std::size_t>(take));
      return;
    }
    while (count_ <= 56) {
      const int b = bytes_.Next();
      // Past the end: zero bits, counted.
      if (b < 0) ++padding_bytes_;
      bits_ |= static_cast<std::uint64_t>(b < 0 ? 0 : b) << (56 - count_);
      count_ += 8;
    }
  }

  BufferedBytes bytes_;
  std::uint64_t bits_ = 0;  // next bit in the top position
  int count_ = 0;           // valid bits in bits_
  std::uint64_t padding_bytes_ = 0;
};

}  // namespace archive

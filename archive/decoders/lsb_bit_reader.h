// Least-significant-bit-first reader over a byte source, as the PKWARE
// legacy methods read their streams. Past the end of the input it supplies
// zero bits and counts them, so a decoder can tell a stream that ended early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/decoders/buffered_bytes.h"

namespace archive {

class LsbBitReader {
 public:
  explicit LsbBitReader(ByteSource& source, std::size_t buffer_size = 1u << 16)
      : bytes_(source, buffer_size) {}

  // The next `n` bits (0..32) without taking them; the first bit read is bit 0.
  std::uint32_t Peek(int n) {
    if (count_ < n) Refill();
    return n == 0 ? 0 : static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
  }
  void Skip(int n) {
    if (count_ < n) Refill();
    bits_ >>= n;
    count_ -= n;
  }
  std::uint32_t Get(int n) {
    const std::uint32_t v = Peek(n);
    Skip(n);
    return v;
  }
  // True once a bit beyond the real end of the input has been taken.
  bool Overrun() const { return padding_bytes_ * 8 > static_cast<std::uint64_t>(count_); }
  bool ReadFailed() const { return bytes_.ReadFailed(); }

 private:
  void Refill() {
    while (count_ <= 56) {
      const int b = bytes_.Next();
      // Past the end: zero bits, counted.
      if (b < 0) ++padding_bytes_;
      bits_ |= static_cast<std::uint64_t>(b < 0 ? 0 : b) << count_;
      count_ += 8;
    }
  }

  BufferedBytes bytes_;
  std::uint64_t bits_ = 0;  // next bit in the lowest position
  int count_ = 0;
  std::uint64_t padding_bytes_ = 0;
};

// Output in blocks through a sink, with a sliding window of the last bytes
// for the LZ methods (power-of-two size).
class WindowedOutput {
 public:
  WindowedOutput(ByteSink& sink, std::size_t window_size)
      : sink_(sink), window_(window_size, 0), mask_(window_size - 1) { block_.reserve(kBlock); }
  bool Put(std::uint8_t b) {
    window_[pos_++ & mask_] = b;
    block_.push_back(b);
    ++total_;
    return block_.size() < kBlock || Flush();
  }
  // Copies `length` bytes from `distance` behind; bytes before the start of
  // the output read as zeros.
  bool Copy(std::uint32_t distance, std::uint32_t length, std::uint64_t limit) {
    for (std::uint32_t i = 0; i < length && total_ < limit; ++i) {
      const std::uint8_t b = distance > pos_ ? 0 : window_[(pos_ - distance) & mask_];
      if (!Put(b)) return false;
    }
    return true;
  }
  bool Flush() {
    if (block_.empty()) return true;
    const bool ok = sink_.Write(block_.data(), block_.size());
    block_.clear();
    failed_ = failed_ || !ok;
    return ok;
  }
  std::uint64_t Total() const { return total_; }
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = 65536;
  ByteSink& sink_;
  std::vector<std::uint8_t> window_;
  std::size_t mask_;
  std::uint64_t pos_ = 0, total_ = 0;
  std::vector<std::uint8_t> block_;
  bool failed_ = false;
};

}  // namespace archive

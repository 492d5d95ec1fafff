// Bytes from a byte source through a buffer: the one refill routine under
// the decoders' bit and code readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/byte_io.h"

namespace archive {

class BufferedBytes {
 public:
  explicit BufferedBytes(ByteSource& source, std::size_t buffer_size = 1u << 16)
      : source_(source), buffer_(buffer_size) {}

  // The next byte, or -1 at the end of the input (or after a failed read).
  int Next() {
    if (pos_ == len_ && !Fill()) return -1;
    return buffer_[pos_++];
  }
  // The next `n` bytes when that many are in the buffer (taken with Skip),
  // else null; Next refills.
  const std::uint8_t* Buffered(std::size_t n) const {
    return len_ - pos_ >= n ? buffer_.data() + pos_ : nullptr;
  }
  void Skip(std::size_t n) { pos_ += n; }
  // Whether the source reported a read error (rather than its end).
  bool ReadFailed() const { return read_failed_; }

 private:
  bool Fill() {
    if (at_end_) return false;
    const std::int64_t n = source_.Read(buffer_.data(), buffer_.size());
    if (n <= 0) {
      read_failed_ = n < 0;
      at_end_ = true;
      return false;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    return true;
  }

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0, len_ = 0;
  bool at_end_ = false, read_failed_ = false;
};

}  // namespace archive

// Byte sources and sinks the decoders work on, so every decoder can be tested
// and fuzzed on memory without files, and the little-endian field readers of
// every header parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace archive {

// Little-endian field readers over a byte buffer (the caller checks bounds).
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `count` bytes into `buffer`: the number read, 0 at the end, -1 on an error.
  virtual std::int64_t Read(std::uint8_t* buffer, std::size_t count) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be written (the decoder then stops).
  virtual bool Write(const std::uint8_t* data, std::size_t count) = 0;
};

// How a decoder ended. DataError is damaged data in general (its message
// depends on the method); StackOverflow a string longer than the decoder's
// stack; BadParameter a stream whose own parameters (a code width) are wrong.
enum class DecodeStatus { Ok, DataError, UnexpectedEnd, ReadError, WriteError, StackOverflow, BadParameter };

class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  explicit MemorySource(const std::string& s) : MemorySource(s.data(), s.size()) {}
  explicit MemorySource(const std::vector<std::uint8_t>& v) : MemorySource(v.data(), v.size()) {}
  std::int64_t Read(std::uint8_t* buffer, std::size_t count) override {
    std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
    for (std::size_t i = 0; i < n; ++i) buffer[i] = data_[pos_ + i];
    pos_ += n;
    return static_cast<std::int64_t>(n);
  }
  std::size_t Position() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class MemorySink final : public ByteSink {
 public:
  bool Write(const std::uint8_t* data, std::size_t count) override {
    bytes.insert(bytes.end(), data, data + count);
    return true;
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace archive

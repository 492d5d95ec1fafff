// Fixture paths and small helpers of the archive-reader tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/byte_io.h"

namespace readers_test {

inline std::string Fixture(const std::string& rel) { return std::string(LORVEX_TEST_DATA) + "/" + rel; }
inline std::string Shared(const std::string& rel) {
  return std::string(LORVEX_SHARED_FIXTURES) + "/" + rel;
}

inline bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}
inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::vector<std::uint8_t> v;
  ReadFile(path, v);
  return v;
}

// A sink that refuses every write.
class FailingSink final : public archive::ByteSink {
 public:
  bool Write(const std::uint8_t*, std::size_t) override { return false; }
};

// A source that fails after handing out `good` bytes.
class FailingSource final : public archive::ByteSource {
 public:
  FailingSource(const std::vector<std::uint8_t>& data, std::size_t good) : data_(data), good_(good) {}
  std::int64_t Read(std::uint8_t* buffer, std::size_t count) override {
    if (pos_ >= good_) return -1;
    std::size_t n = std::min(count, good_ - pos_);
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
              data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n), buffer);
    pos_ += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t good_;
  std::size_t pos_ = 0;
};

}  // namespace readers_test

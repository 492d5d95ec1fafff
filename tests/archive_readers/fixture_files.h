// Fixture paths and small helpers of the archive-reader tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/byte_io.h"
#include "archive/crc.h"
#include "tests/support/host_path.h"

namespace readers_test {

inline std::string Fixture(const std::string& rel) { return std::string(LORVEX_TEST_DATA) + "/" + rel; }
inline std::string Shared(const std::string& rel) {
  return std::string(LORVEX_SHARED_FIXTURES) + "/" + rel;
}

inline bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream f(host_path::FromNarrow(path), std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}
inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::vector<std::uint8_t> v;
  ReadFile(path, v);
  return v;
}

// One TAR entry: its 512-byte header (name, size, mtime, typeflag, checksum)
// and its data padded to whole blocks. Append two zero blocks to end a TAR.
inline std::vector<std::uint8_t> TarEntry(const std::string& name, const std::string& data, char type,
                                          unsigned mtime = 1000000000u) {
  std::vector<std::uint8_t> b(512, 0);
  std::copy(name.begin(), name.end(), b.begin());
  char octal[13];
  std::snprintf(octal, sizeof octal, "%011o", static_cast<unsigned>(data.size()));
  std::copy(octal, octal + 11, b.begin() + 124);
  std::snprintf(octal, sizeof octal, "%011o", mtime);
  std::copy(octal, octal + 11, b.begin() + 136);
  b[156] = static_cast<std::uint8_t>(type);
  unsigned sum = 0;
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : b[i];
  std::snprintf(octal, sizeof octal, "%06o", sum);
  std::copy(octal, octal + 7, b.begin() + 148);
  std::vector<std::uint8_t> body(data.begin(), data.end());
  body.resize((data.size() + 511) / 512 * 512, 0);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// Stores the CRC-32 of the ARJ basic header whose id is at `at` again, after
// a test changed a field of it (the readers check it).
inline void ResealArjHeader(std::vector<std::uint8_t>& bytes, std::size_t at) {
  const std::size_t basic = bytes[at + 2] | (bytes[at + 3] << 8);
  const std::uint32_t crc = archive::Crc32Of(bytes.data() + at + 4, basic);
  for (int i = 0; i < 4; ++i) bytes[at + 4 + basic + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// std::filesystem checks on the narrow paths the tests build.
inline bool Exists(const std::string& path) { return std::filesystem::exists(host_path::FromNarrow(path)); }
inline bool IsRegularFile(const std::string& path) {
  return std::filesystem::is_regular_file(host_path::FromNarrow(path));
}
inline bool IsDirectory(const std::string& path) {
  return std::filesystem::is_directory(host_path::FromNarrow(path));
}
inline std::uintmax_t FileSize(const std::string& path) {
  return std::filesystem::file_size(host_path::FromNarrow(path));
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

// What the hex view reads: a byte source of any size (64-bit offsets), the
// 64 KB window it keeps of it, and the file source the window uses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/file.h"

namespace controls {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Size in bytes, or -1 when it cannot be read.
  virtual std::int64_t Size() = 0;
  // Up to `count` bytes from `offset`; the number read, or -1 on an error.
  virtual std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) = 0;
};

// A file opened for reading, others still reading and writing it.
class FileByteSource : public ByteSource {
 public:
  bool Open(const std::string& path) { return file_.Open(path); }
  std::int64_t Size() override { return file_.Size(); }
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override;

 private:
  os::InputFile file_;
};

// Bytes held in memory (tests, fuzzers, small copies).
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override;

 private:
  std::string bytes_;
};

inline constexpr std::size_t kHexWindowSize = 65536;

// The bytes of the rows being drawn. Reloaded, centred on the row asked for,
// whenever that row's 16 bytes are not inside it.
class HexDataWindow {
 public:
  void Invalidate() { start_ = -1; }
  // Makes the row's bytes available; false on a read error.
  bool EnsureRow(ByteSource& source, std::int64_t row);
  // A byte inside the loaded window; none outside it.
  std::optional<std::uint8_t> ByteAt(std::int64_t offset) const;
  std::int64_t Start() const { return start_; }
  std::size_t Loaded() const { return bytes_.size(); }
  int Reloads() const { return reloads_; }

 private:
  std::int64_t start_ = -1;
  std::vector<std::uint8_t> bytes_;
  int reloads_ = 0;
};

// A range read: none for an offset outside [0, size); a count reaching past
// the end is cut; a read failure gives an empty buffer.
struct RangeRead {
  bool valid_offset = false;
  std::string bytes;
};
RangeRead ReadBuffer(ByteSource& source, std::int64_t offset, std::int64_t count);

}  // namespace controls

// The bytes of an archive as the detection and the readers see them: a file,
// or an archive held in memory (a member of an archive being searched).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/file.h"

namespace archive {

// An archive held in memory by its caller for as long as it is read, and the
// DOS stamp its file would carry.
struct MemoryArchive {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::uint32_t dos_stamp = 0;
};

class ArchiveInput {
 public:
  // Opens the file at `path`.
  bool Open(const std::string& path);
  // Reads `bytes` instead of a file (they must outlive the reading).
  void OpenMemory(const MemoryArchive& bytes);
  bool IsOpen() const { return memory_ || file_.IsOpen(); }
  void Close();

  // Up to `count` bytes at the position; -1 on an error.
  std::int64_t Read(void* buffer, std::size_t count);
  bool ReadExact(void* buffer, std::size_t count);
  bool Seek(std::int64_t offset);
  // Size in bytes, or -1 on an error.
  std::int64_t Size() const;

 private:
  os::InputFile file_;
  bool memory_ = false;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

}  // namespace archive

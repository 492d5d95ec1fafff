// The archive file as the readers see it: a shared read-only file with a
// position, read through a buffer so that small header reads stay cheap.
// Open failure is reported by the return value, never by an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/byte_io.h"
#include "archive/archive_input.h"

namespace archive {

class TFileStream32 {
 public:
  TFileStream32();
  bool Open(const std::string& path);
  // Reads an archive held in memory (the bytes must outlive the stream).
  void OpenMemory(const MemoryArchive& bytes);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();

  // Up to `count` bytes at the position; the number read (0 at the end or on
  // an error). The position moves by that number.
  std::size_t Read(void* buffer, std::size_t count);
  // Exactly `count` bytes, or false (the position is then unspecified).
  bool ReadExact(void* buffer, std::size_t count);
  // Moves to `offset`; false when it is negative or past the end of the file.
  bool Seek(std::int64_t offset);
  // Exactly `count` bytes at `offset`, or false when they are not all in the
  // file (nothing is read then).
  bool ReadAt(std::int64_t offset, void* buffer, std::size_t count);
  std::int64_t Position() const { return pos_; }
  std::int64_t Size() const { return size_; }

 private:
  bool Fill();

  ArchiveInput file_;
  std::int64_t size_ = 0;
  std::int64_t pos_ = 0;         // logical position
  std::int64_t buf_start_ = 0;   // file offset of buf_[0]
  std::size_t buf_len_ = 0;      // valid bytes in buf_
  std::int64_t file_pos_ = 0;    // where the OS file position is
  std::vector<std::uint8_t> buf_;
};

}  // namespace archive

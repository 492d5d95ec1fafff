// A file opened for reading while other processes may read and write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;

  // Opens `path` (the platform's narrow path form) sharing read and write.
  bool Open(const std::string& path);
  bool IsOpen() const;
  void Close();

  // Reads up to `count` bytes; returns the number read, or -1 on an error.
  std::int64_t Read(void* buffer, std::size_t count);
  // Reads exactly `count` bytes; false on an error or a short read.
  bool ReadExact(void* buffer, std::size_t count);
  // Moves the file position to `offset` from the start.
  bool Seek(std::int64_t offset);
  // Size in bytes, or -1 on an error.
  std::int64_t Size() const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// Whole file into memory; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace os

/*
 * Holds the platform-independent parts of InputFile. The destructor closes the file, and ReadExact
 * and ReadWholeFile are built on the platform's Read and Size.
 */
#include "os/file.h"

namespace os {

InputFile::~InputFile() { Close(); }

InputFile::InputFile(InputFile&& other) noexcept { *this = std::move(other); }

bool InputFile::ReadExact(void* buffer, std::size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    std::int64_t got = Read(out + done, count - done);
    // Both end of file (0) and an error (−1) make the read fail. The loop is there because one
    // Read may return fewer bytes than asked.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  InputFile file;
  if (!file.Open(path)) return false;
  std::int64_t size = file.Size();
  if (size < 0) return false;
  out.assign(static_cast<std::size_t>(size), '\0');
  // An empty file needs no read.
  return size == 0 || file.ReadExact(out.data(), out.size());
}

}  // namespace os

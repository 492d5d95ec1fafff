/*
 * Wraps a read-only POSIX descriptor for InputFile. Open installs it, and Read, Seek and Size use
 * it while it is open. Close and move assignment leave the descriptor at -1 so it is never closed
 * twice.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "os/file.h"

namespace os {

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    // The moved-from object gets -1, so its own Close or destructor does nothing.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool InputFile::Open(const std::string& path) {
  Close();
  // open is retried while a signal interrupts it.
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  struct stat st;
  // Opening a folder read-only succeeds, so a folder is rejected here and the descriptor is
  // closed.
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    return false;
  }
  return true;
}

bool InputFile::IsOpen() const { return fd_ >= 0; }

void InputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Returns the bytes read, 0 at end of file or -1 on failure or when closed; a short read is not
// retried.
std::int64_t InputFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, buffer, count);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool InputFile::Seek(std::int64_t offset) {
  // The seek counts as successful only when the resulting offset equals the one requested.
  return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
}

std::int64_t InputFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace os

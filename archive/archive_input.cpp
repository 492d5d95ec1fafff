/*
 * Puts os::InputFile and a byte block held by the caller behind one interface. In memory mode the
 * position is kept here and every read is clamped to the block; in file mode each call passes
 * through to the file.
 */
#include "archive/archive_input.h"

#include <algorithm>
#include <cstring>

namespace archive {

bool ArchiveInput::Open(const std::string& path) {
  Close();
  return file_.Open(path);
}

void ArchiveInput::OpenMemory(const MemoryArchive& bytes) {
  Close();
  memory_ = true;
  data_ = bytes.data;
  // A null block gives size 0, so reads then return 0 without touching memory.
  size_ = bytes.data ? bytes.size : 0;
}

void ArchiveInput::Close() {
  file_.Close();
  memory_ = false;
  data_ = nullptr;
  size_ = pos_ = 0;
}

std::int64_t ArchiveInput::Read(void* buffer, std::size_t count) {
  if (!memory_) return file_.Read(buffer, count);
  // pos_ never exceeds size_, because Seek rejects larger offsets and reads stop at the end, so
  // the subtraction cannot wrap; at the end n is 0.
  const std::size_t n = std::min(count, size_ - pos_);
  if (n > 0) std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return static_cast<std::int64_t>(n);
}

bool ArchiveInput::ReadExact(void* buffer, std::size_t count) {
  if (!memory_) return file_.ReadExact(buffer, count);
  return Read(buffer, count) == static_cast<std::int64_t>(count);
}

bool ArchiveInput::Seek(std::int64_t offset) {
  if (!memory_) return file_.Seek(offset);
  if (offset < 0 || static_cast<std::uint64_t>(offset) > size_) return false;
  pos_ = static_cast<std::size_t>(offset);
  return true;
}

std::int64_t ArchiveInput::Size() const {
  return memory_ ? static_cast<std::int64_t>(size_) : file_.Size();
}

}  // namespace archive

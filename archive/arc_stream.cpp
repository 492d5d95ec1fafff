/*
 * Reads an archive through ArchiveInput with a 64 KiB buffer. Seek only moves the logical
 * position, and the underlying file is moved lazily when Fill or a large direct read needs it,
 * with file_pos_ tracking where it is. Read serves bytes from the buffer while the position lies
 * inside it, reads requests of at least the buffer size straight into the caller's memory, and
 * refills otherwise. Open and OpenMemory both close first, so a stream can be reused.
 */
#include "archive/arc_stream.h"

#include <algorithm>
#include <cstring>

namespace archive {

namespace {
constexpr std::size_t kBufferSize = 65536;
}

TFileStream32::TFileStream32() = default;

bool TFileStream32::Open(const std::string& path) {
  Close();
  if (!file_.Open(path)) return false;
  // A negative size means the file could not be measured; the stream is closed so that IsOpen
  // reports false.
  size_ = file_.Size();
  if (size_ < 0) {
    Close();
    return false;
  }
  return true;
}

void TFileStream32::OpenMemory(const MemoryArchive& bytes) {
  Close();
  file_.OpenMemory(bytes);
  size_ = file_.Size();
}

void TFileStream32::Close() {
  file_.Close();
  size_ = pos_ = buf_start_ = file_pos_ = 0;
  buf_len_ = 0;
}

bool TFileStream32::Fill() {
  if (buf_.empty()) buf_.resize(kBufferSize);
  // The file is moved only when it is not already at the logical position, so sequential reads
  // need no seek.
  if (file_pos_ != pos_ && !file_.Seek(pos_)) return false;
  file_pos_ = pos_;
  std::int64_t got = file_.Read(buf_.data(), buf_.size());
  if (got <= 0) {
    buf_len_ = 0;
    return false;
  }
  buf_start_ = pos_;
  buf_len_ = static_cast<std::size_t>(got);
  file_pos_ += got;
  return true;
}

std::size_t TFileStream32::Read(void* buffer, std::size_t count) {
  if (!file_.IsOpen()) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    // Buffered bytes are reused even after a Seek back into their range, so re-reading a recent
    // header costs no file read.
    if (pos_ >= buf_start_ && pos_ < buf_start_ + static_cast<std::int64_t>(buf_len_)) {
      std::size_t at = static_cast<std::size_t>(pos_ - buf_start_);
      std::size_t n = std::min(count - done, buf_len_ - at);
      std::memcpy(out + done, buf_.data() + at, n);
      done += n;
      pos_ += static_cast<std::int64_t>(n);
      continue;
    }
    std::size_t want = count - done;
    if (want >= kBufferSize) {
      // Large reads go straight into the caller's buffer.
      if (file_pos_ != pos_ && !file_.Seek(pos_)) break;
      file_pos_ = pos_;
      std::int64_t got = file_.Read(out + done, want);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
      pos_ += got;
      file_pos_ += got;
      continue;
    }
    if (!Fill()) break;
  }
  return done;
}

bool TFileStream32::ReadExact(void* buffer, std::size_t count) { return Read(buffer, count) == count; }

bool TFileStream32::ReadAt(std::int64_t offset, void* buffer, std::size_t count) {
  return offset >= 0 && offset <= size_ && static_cast<std::int64_t>(count) <= size_ - offset && Seek(offset) &&
         ReadExact(buffer, count);
}

bool TFileStream32::Seek(std::int64_t offset) {
  if (!file_.IsOpen() || offset < 0 || offset > size_) return false;
  pos_ = offset;
  return true;
}

}  // namespace archive

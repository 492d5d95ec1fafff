/*
 * Implements the byte sources and the two readers built on them: HexDataWindow caches one
 * kHexWindowSize block for drawing, and ReadBuffer copies an arbitrary range for callers. Both
 * read only through ByteSource::ReadAt.
 */
#include "controls/hex_source.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "controls/hex_layout.h"

namespace controls {

// Seeks once, then loops because one Read may return fewer bytes than asked. A failure after some
// bytes were read still returns that partial count, and a zero read ends the loop at end of file.
std::int64_t FileByteSource::ReadAt(std::int64_t offset, void* buffer, std::size_t count) {
  if (!file_.IsOpen() || offset < 0 || !file_.Seek(offset)) return -1;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const std::int64_t got = file_.Read(out + done, count - done);
    if (got < 0) return done > 0 ? static_cast<std::int64_t>(done) : -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

// An offset at or past the end reads 0 bytes rather than failing, and the count is cut to the
// bytes remaining.
std::int64_t MemoryByteSource::ReadAt(std::int64_t offset, void* buffer, std::size_t count) {
  if (offset < 0) return -1;
  if (offset >= Size()) return 0;
  const std::size_t n = std::min(count, bytes_.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, bytes_.data() + offset, n);
  return static_cast<std::int64_t>(n);
}

bool HexDataWindow::EnsureRow(ByteSource& source, std::int64_t row) {
  const std::int64_t row_start = row * kBytesPerLine;
  if (start_ >= 0 && row_start >= start_ &&
      row_start + kBytesPerLine <= start_ + static_cast<std::int64_t>(kHexWindowSize))
    return true;
  // Centres the new window on the row, clamped at the file start. For example, a row starting at
  // 100000 loads from 67232, covering up to 132768.
  start_ = std::max<std::int64_t>(0, row_start - static_cast<std::int64_t>(kHexWindowSize / 2));
  bytes_.resize(kHexWindowSize);
  ++reloads_;
  const std::int64_t got = source.ReadAt(start_, bytes_.data(), bytes_.size());
  bytes_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (got < 0) start_ = -1;  // tried again at the next drawing
  return got >= 0;
}

std::optional<std::uint8_t> HexDataWindow::ByteAt(std::int64_t offset) const {
  if (start_ < 0 || offset < start_ || offset - start_ >= static_cast<std::int64_t>(bytes_.size()))
    return std::nullopt;
  return bytes_[static_cast<std::size_t>(offset - start_)];
}

// A Size of -1 makes every offset invalid. A count too large to allocate, or a failed read, leaves
// valid_offset true with empty bytes.
RangeRead ReadBuffer(ByteSource& source, std::int64_t offset, std::int64_t count) {
  RangeRead r;
  const std::int64_t size = source.Size();
  if (offset < 0 || offset >= size) return r;
  r.valid_offset = true;
  count = std::clamp<std::int64_t>(count, 0, size - offset);
  try {
    r.bytes.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    r.bytes.clear();
    return r;
  }
  const std::int64_t got = source.ReadAt(offset, r.bytes.data(), r.bytes.size());
  r.bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return r;
}

}  // namespace controls

#include "archive/external/ace_headers.h"

#include <algorithm>

#include "archive/arc_stream.h"

namespace archive {

namespace {

constexpr std::size_t kMainHeaderSize = 31;
constexpr std::size_t kFileHeaderSize = 35;
constexpr std::uint8_t kFileHeaderType = 1;
constexpr std::uint16_t kMinFileHeadSize = 31;  // the fixed part after the size field
constexpr std::size_t kMaxName = 255;

constexpr std::uint16_t kFlagSplitBefore = 0x1000;
constexpr std::uint16_t kFlagPassword = 0x4000;

}  // namespace

bool WalkAceHeaders(TFileStream32& in, std::int64_t archive_start,
                    const std::function<bool(const AceFileHeader&)>& file) {
  std::uint8_t h[kFileHeaderSize];
  if (!in.ReadAt(archive_start, h, kMainHeaderSize)) return false;
  // The size field counts the bytes after the CRC and itself.
  std::int64_t pos = archive_start + Get16(h + 2) + 4;
  // Every step moves on by at least a whole header, so the walk ends.
  while (pos < in.Size()) {
    if (!in.ReadAt(pos, h, kFileHeaderSize)) return false;
    const std::uint16_t head = Get16(h + 2);
    if (h[4] != kFileHeaderType || head < kMinFileHeadSize) return false;
    AceFileHeader f;
    f.flags = Get16(h + 5);
    f.packed_size = Get32(h + 7);
    f.unpacked_size = Get32(h + 11);
    f.dos_stamp = Get32(h + 15);
    f.attributes = Get32(h + 19);
    f.crc = Get32(h + 23);
    f.method = h[27];
    f.directory = (f.attributes & 0x10) != 0;
    f.continued = (f.flags & kFlagSplitBefore) != 0;
    f.encrypted = (f.flags & kFlagPassword) != 0;
    const std::uint16_t name_len = Get16(h + 33);
    f.name.assign(std::min<std::size_t>(name_len, kMaxName), '\0');
    if (!in.ReadAt(pos + static_cast<std::int64_t>(kFileHeaderSize), f.name.data(), f.name.size())) return false;
    if (!file(f)) return true;
    pos += static_cast<std::int64_t>(head) + 4 + f.packed_size;
  }
  return pos == in.Size();
}

}  // namespace archive

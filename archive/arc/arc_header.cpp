#include "archive/arc/arc_header.h"

#include <cstring>


namespace archive {

bool ReadArcHeader(TFileStream32& in, std::int64_t offset, ArcHeader& h) {
  std::uint8_t b[29];
  if (offset < 0 || offset > in.Size() - 2 || !in.Seek(offset) || !in.ReadExact(b, 2) || b[0] != kArcMarker)
    return false;
  h = ArcHeader{};
  h.method = b[1];
  if (h.method == 0) {
    h.size = 2;
    return true;
  }
  h.size = h.method == 1 ? 25 : 29;
  if (offset > in.Size() - h.size || !in.ReadExact(b + 2, h.size - 2)) return false;
  h.name.assign(reinterpret_cast<const char*>(b + 2), strnlen(reinterpret_cast<const char*>(b + 2), 13));
  h.packed = Get32(b + 15);
  h.dos_stamp = (static_cast<std::uint32_t>(Get16(b + 19)) << 16) | Get16(b + 21);
  h.crc = Get16(b + 23);
  h.unpacked = h.method == 1 ? h.packed : Get32(b + 25);
  return true;
}

}  // namespace archive

// Listing walk of ZOO archives.
#include <algorithm>
#include <cstring>

#include "archive/byte_io.h"
#include "archive/list_walk.h"

namespace archive {

void WalkZoo(ListWalk& w) {
  std::uint8_t h[58];
  if (!w.ReadAt(0, h, 32)) return;
  const std::uint32_t first = Get32(h + 24);
  if (first + Get32(h + 28) != 0) return;
  std::int64_t pos = first;
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 58) || Get32(h) != 0xFDC4A7DCu) return;
    const std::uint32_t next = Get32(h + 6);
    if (next == 0) return;
    std::string raw(reinterpret_cast<const char*>(h + 38), strnlen(reinterpret_cast<const char*>(h + 38), 13));
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.method = h[5];
    e.date = TArcCommon::DosStampToDateTime(Stamp(h + 14, h + 16));
    e.crc = Get16(h + 18);
    e.unpacked_size = Get32(h + 20);
    e.packed_size = Get32(h + 24);
    e.version_made = h[28];
    e.version_needed = h[29];
    if (!w.Deliver(e, false)) return;
    if (next <= static_cast<std::uint32_t>(pos)) return;
    pos = next;
  }
}

}  // namespace archive

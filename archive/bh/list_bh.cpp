// Listing walk of BH archives.
#include <algorithm>
#include <cstring>

#include "archive/byte_io.h"
#include "archive/list_walk.h"

namespace archive {

void WalkBh(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t h[37];
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 37) || std::memcmp(h, "BH\x05\x07", 4) != 0 || Get16(h + 4) == 0) return;
    const std::uint16_t name_len = Get16(h + 33);
    std::string raw(std::min<std::size_t>(name_len, 255), '\0');
    if (!w.ReadAt(pos + 37, raw.data(), raw.size())) return;
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.version_made = h[7];
    e.version_needed = h[8];
    e.encrypted = (h[9] & 1) != 0;
    e.method = h[10];
    e.date = TArcCommon::DosStampToDateTime(Get32(h + 11));
    e.packed_size = Get32(h + 15);
    e.unpacked_size = Get32(h + 19);
    e.crc = Get32(h + 23);
    e.attributes = Get32(h + 27);
    if (!w.Deliver(e, (e.attributes & 0x10) != 0)) return;
    pos += 37 + static_cast<std::int64_t>(name_len) + e.packed_size;
  }
}

}  // namespace archive

// Listing walk of ARC archives.
#include <algorithm>
#include <cstring>

#include "archive/byte_io.h"
#include "archive/list_walk.h"
#include "os/fs_write.h"

namespace archive {

void WalkArc(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::string prefix;
  std::uint8_t h[29];
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 2) || h[0] != 0x1A) return;
    const std::uint8_t method = h[1];
    if (method == 0 || method == 0x1F) return;
    // Method 1 is the old form without the unpacked size.
    const std::size_t head = method == 1 ? 25 : 29;
    if (!w.ReadAt(pos, h, head)) return;
    std::string raw(reinterpret_cast<const char*>(h + 2), strnlen(reinterpret_cast<const char*>(h + 2), 13));
    TArcEntry e;
    e.packed_size = Get32(h + 15);
    e.unpacked_size = method == 1 ? e.packed_size : Get32(h + 25);
    e.date = TArcCommon::DosStampToDateTime(Stamp(h + 19, h + 21));
    e.crc = Get16(h + 23);
    e.method = method;
    if (method == 0x1E) {
      // Folders nest by name length; a prefix this long is damage, not a tree.
      if (prefix.size() > 1024) return;
      prefix += w.Name(raw) + os::kPathSeparator;
      e.file_name = prefix;
      e.attributes = 0x10;
      if (!w.Deliver(e, true)) return;
      pos += static_cast<std::int64_t>(head);  // the folder's entries follow
      continue;
    }
    e.file_name = prefix + w.Name(raw);
    if (!w.Deliver(e, false)) return;
    pos += static_cast<std::int64_t>(head) + e.packed_size;
  }
}

}  // namespace archive

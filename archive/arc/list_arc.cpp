// Listing walk of ARC and PAK archives, on the header parser.
#include "archive/arc/arc_header.h"
#include "archive/list_walk.h"
#include "os/fs_write.h"

namespace archive {

void WalkArc(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::string prefix;
  ArcHeader h;
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!ReadArcHeader(w.in(), pos, h) || h.method == 0 || h.method == 0x1F) return;
    TArcEntry e;
    e.packed_size = h.packed;
    e.unpacked_size = h.unpacked;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.crc = h.crc;
    e.method = h.method;
    if (h.IsFolder()) {
      // Folders nest by name length; a prefix this long is damage, not a tree.
      if (prefix.size() > 1024) return;
      prefix += w.Name(h.name) + os::kPathSeparator;
      e.file_name = prefix;
      e.attributes = 0x10;
      if (!w.Deliver(e, true)) return;
      pos += h.size;  // the folder's entries follow
      continue;
    }
    e.file_name = prefix + w.Name(h.name);
    if (!w.Deliver(e, false)) return;
    pos += static_cast<std::int64_t>(h.size) + e.packed_size;
  }
}

}  // namespace archive

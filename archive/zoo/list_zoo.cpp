// Listing walk of ZOO archives.
#include "archive/list_walk.h"
#include "archive/zoo/zoo_header.h"

namespace archive {

void WalkZoo(ListWalk& w) {
  std::uint8_t b[kZooEntrySize];
  std::uint32_t first = 0;
  // Only the first 32 bytes are read, to find the first entry's offset.
  if (!w.ReadAt(0, b, 32) || !ParseZooArchiveHeader(b, first)) return;
  std::int64_t pos = first;
  // kMaxListSteps bounds the walk, and an entry whose next offset is not past its own ends it, so
  // a looping chain stops.
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, b, kZooEntrySize)) return;
    const ZooEntry z = ParseZooEntry(b);
    // A bad tag or the end entry stops the listing.
    if (!z.tag_ok || z.IsEnd()) return;
    TArcEntry e;
    e.file_name = w.Name(z.name);
    e.method = z.method;
    e.date = TArcCommon::DosStampToDateTime(z.dos_stamp);
    e.crc = z.crc;
    e.unpacked_size = z.unpacked;
    e.packed_size = z.packed;
    e.version_made = z.version_made;
    e.version_needed = z.version_needed;
    if (!w.Deliver(e, false)) return;
    if (z.next <= static_cast<std::uint32_t>(pos)) return;
    pos = z.next;
  }
}

}  // namespace archive

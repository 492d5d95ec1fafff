// Listing walk of HA archives (listed only: there is no HA reader).
#include "archive/ha/ha_header.h"
#include "archive/list_walk.h"

namespace archive {

void WalkHa(ListWalk& w) {
  std::uint16_t count = 0;
  if (!ParseHaArchiveHeader(w.in(), count)) return;
  std::int64_t pos = kHaFirstEntry;
  for (int n = 0; n < count && !w.cancelled(); ++n) {
    HaEntryHeader h;
    if (!ParseHaEntryHeader(w.in(), pos, h)) return;
    TArcEntry e;
    e.file_name = w.Name(h.name);
    e.method = h.method;
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.crc = h.crc;
    e.date = UnixToDateTime(h.unix_time);
    if (!w.Deliver(e, false)) return;
    pos = h.next;
  }
}

}  // namespace archive

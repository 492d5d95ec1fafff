// Listing walk of BH archives.
#include <algorithm>

#include "archive/bh/bh_header.h"
#include "archive/list_walk.h"

namespace archive {

void WalkBh(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t b[kBhHeaderSize];
  // Stops after kMaxListSteps headers, on cancel, on a short read, or at a header that fails
  // Valid(), which includes the header_size 0 end marker.
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, b, kBhHeaderSize)) return;
    const BhHeader h = ParseBhHeader(b);
    if (!h.Valid()) return;
    // Names longer than kBhMaxNameLength are cut to that length for the listing, but NextOffset
    // still steps over the full name_length.
    std::string raw(std::min<std::size_t>(h.name_length, kBhMaxNameLength), '\0');
    if (!w.ReadAt(h.NameOffset(pos), raw.data(), raw.size())) return;
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.version_made = h.version;
    e.version_needed = h.version_needed;
    e.encrypted = h.Encrypted();
    e.method = h.method;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.packed_size = h.packed;
    e.unpacked_size = h.unpacked;
    e.crc = h.crc;
    e.attributes = h.attributes;
    // A false return from Deliver ends the walk.
    if (!w.Deliver(e, h.IsFolder())) return;
    pos = h.NextOffset(pos);
  }
}

}  // namespace archive

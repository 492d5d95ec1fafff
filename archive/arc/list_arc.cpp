// Listing walk of ARC and PAK archives, on the header parser.
#include "archive/arc/arc_header.h"
#include "archive/list_walk.h"

namespace archive {

void WalkArc(ListWalk& w) {
  ArcEntryWalk walk(w.in(), w.detection().archive_start);
  for (int n = 0; n < kMaxListSteps && !w.cancelled() && walk.Next(); ++n) {
    const ArcHeader& h = walk.header();
    TArcEntry e;
    e.file_name = w.Name(walk.path());
    e.packed_size = h.packed;
    e.unpacked_size = h.unpacked;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.crc = h.crc;
    e.method = h.method;
    if (h.IsFolder()) e.attributes = 0x10;
    if (!w.Deliver(e, h.IsFolder())) return;
  }
}

}  // namespace archive

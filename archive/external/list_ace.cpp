// Listing walk of ACE archives, over the headers the ACE reader walks too.
#include "archive/external/ace_headers.h"
#include "archive/list_walk.h"

namespace archive {

void WalkAce(ListWalk& w) {
  WalkAceHeaders(w.in(), w.detection().archive_start, [&](const AceFileHeader& h) {
    if (w.cancelled()) return false;
    // A file continued from the previous volume was listed with it.
    if (h.continued) return true;
    TArcEntry e;
    e.file_name = w.Name(h.name);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.attributes = h.attributes;
    e.crc = h.crc;
    e.encrypted = h.encrypted;
    e.volume_num = w.component().VolumeNumber();
    return w.Deliver(e, h.directory);
  });
}

}  // namespace archive

// Listing walk of RAR archives, over the headers the RAR reader walks too.
#include "archive/external/rar_headers.h"
#include "archive/list_walk.h"

namespace archive {

void WalkRar(ListWalk& w) {
  const int volume = w.component().VolumeNumber();
  WalkRarHeaders(w.in(), w.detection().archive_start, [&](const RarFileHeader& h) {
    if (w.cancelled()) return false;
    // A file continued from the previous volume was listed with it.
    if (h.continued) return true;
    TArcEntry e;
    e.file_name = w.Name(h.name, h.utf8_name);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.crc = h.crc;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.version_needed = h.version;
    e.method = h.method;
    e.attributes = h.attributes;
    e.encrypted = h.encrypted;
    e.volume_num = volume;
    const bool dir = h.host_os == 3 ? (h.attributes & 0x4000) != 0 : (h.attributes & 0x10) != 0;
    return w.Deliver(e, dir);
  });
}

}  // namespace archive

// Listing walk of ARJ archives.
#include <algorithm>

#include "archive/arj/arj_header.h"
#include "archive/arj/un_arj.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/reader_support.h"

namespace archive {

// An ARJ entry continued in the next volumes: the sizes of its parts there
// (each the first entry of its volume, continued from the previous one and of
// the same name) are added; the walk stops at a missing or unfitting part.
void AddArjContinuation(ListWalk& w, const std::string& raw_name, TArcEntry& e) {
  const int first_next = std::max(1, w.component().VolumeNumber());
  for (int v = first_next; v < first_next + 999 && !w.cancelled(); ++v) {
    TFileStream32 in;
    if (!in.Open(ArjVolumeName(w.archive_file(), v))) return;
    ArjHeader main, part;
    if (ParseArjHeader(ArchiveReaderAt(in, 0), main) != ArjHeaderResult::Ok ||
        ParseArjHeader(ArchiveReaderAt(in, static_cast<std::int64_t>(main.header_size)), part) !=
            ArjHeaderResult::Ok ||
        !(part.flags & kArjExtFile) || part.name != raw_name)
      return;
    e.packed_size += part.packed_size;
    e.unpacked_size += part.unpacked_size;
    if (!(part.flags & kArjVolume)) return;
  }
}

void WalkArj(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  bool main = true;
  const bool multi_volume = w.component().VolumeNumber() > 1;
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    ArjHeader h;
    const ArjHeaderResult r = ParseArjHeader(ArchiveReaderAt(w.in(), pos), h);
    if (r == ArjHeaderResult::BadCrc) w.Report(w.archive_file(), "", msgHeaderCrcError);
    if (r != ArjHeaderResult::Ok) return;
    const std::int64_t data = pos + static_cast<std::int64_t>(h.header_size);
    if (main) {
      main = false;
      pos = data;
      continue;
    }
    TArcEntry e;
    e.file_name = w.Name(h.name);
    e.version_made = h.version;
    e.version_needed = h.min_version;
    e.encrypted = (h.flags & kArjGarbled) != 0;
    e.method = h.method;
    // ARJ for Unix keeps a Unix time where the others keep a DOS stamp.
    e.date = h.host_os == kArjHostUnix ? UnixToDateTime(h.stamp) : TArcCommon::DosStampToDateTime(h.stamp);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.crc = h.crc;
    e.attributes = h.access_mode;
    e.volume_num = w.component().VolumeNumber();
    const bool from_previous = (h.flags & kArjExtFile) != 0;
    if (h.flags & kArjVolume) AddArjContinuation(w, h.name, e);
    if (!(multi_volume && from_previous) && !w.Deliver(e, h.file_type == kArjDirectory)) return;
    pos = data + static_cast<std::int64_t>(h.packed_size);
  }
}

}  // namespace archive

// Listing walk of ARJ archives.
#include <algorithm>
#include <cstring>

#include "archive/arj/arj_header.h"
#include "archive/arj/un_arj.h"
#include "archive/byte_io.h"
#include "archive/list_walk.h"
#include "archive/reader_support.h"

namespace archive {

// An ARJ entry continued in the next volumes: the sizes of its parts there
// (each the first entry of its volume, continued from the previous one and of
// the same name) are added; the walk stops at a missing or unfitting part.
void AddArjContinuation(ListWalk& w, const std::string& raw_name, TArcEntry& e) {
  const int first_next = std::max(1, w.lister().VolumeNumber());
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
  std::uint8_t b[2600 + 4];
  bool main = true;
  const bool multi_volume = w.lister().VolumeNumber() > 1;
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, b, 4) || b[0] != 0x60 || b[1] != 0xEA) return;
    const std::uint16_t basic = Get16(b + 2);
    if (basic == 0 || basic > 2600 || basic < 30) return;
    if (!w.ReadAt(pos + 4, b, basic)) return;
    const std::uint8_t first = b[0];
    if (first >= basic || first < 30) return;
    std::uint8_t ext[2];
    std::int64_t after = pos + 4 + basic + 4;
    // Extended headers (size, data, CRC) until a zero size.
    for (int k = 0; k < 64; ++k) {
      if (!w.ReadAt(after, ext, 2)) return;
      after += 2;
      if (Get16(ext) == 0) break;
      after += Get16(ext) + 4;
    }
    const std::uint32_t packed = Get32(b + 12);
    if (main) {
      main = false;
      pos = after;
      continue;
    }
    const std::uint8_t flags = b[4];
    std::string raw(reinterpret_cast<const char*>(b + first),
                    strnlen(reinterpret_cast<const char*>(b + first), basic - first));
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.version_made = b[1];
    e.version_needed = b[2];
    e.encrypted = (flags & 0x01) != 0;
    e.method = b[5];
    // ARJ for Unix (host 2) keeps a Unix time where the others keep a DOS stamp.
    e.date = b[3] == 2 ? UnixToDateTime(Get32(b + 8)) : TArcCommon::DosStampToDateTime(Get32(b + 8));
    e.packed_size = packed;
    e.unpacked_size = Get32(b + 16);
    e.crc = Get32(b + 20);
    e.attributes = Get16(b + 26);
    e.volume_num = w.lister().VolumeNumber();
    const bool from_previous = (flags & 0x08) != 0;
    if (flags & 0x04) AddArjContinuation(w, raw, e);
    if (!(multi_volume && from_previous) && !w.Deliver(e, b[6] == 3)) return;
    pos = after + packed;
  }
}

}  // namespace archive

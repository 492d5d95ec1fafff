// Listing walk of LHA archives.
#include "archive/lha/lha_header.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/reader_support.h"

namespace archive {

// Each header is parsed through a reader that starts at `pos`, so its offsets count from that
// header; only BadCrc and TooShort are reported, while End and Bad stop the walk without a
// message.
void WalkLha(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    LhaHeader h;
    const LhaHeaderResult r = ParseLhaHeader(ArchiveReaderAt(w.in(), pos), h);
    if (r == LhaHeaderResult::BadCrc) w.Report(w.archive_file(), "", msgHeaderCrcError);
    if (r == LhaHeaderResult::TooShort) w.Report(w.archive_file(), "", msgBadFileHeader);
    if (r != LhaHeaderResult::Ok) return;
    TArcEntry e;
    e.file_name = w.Name(h.name, h.utf8_name);
    e.method_name.assign(h.method, 5);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    // Levels 2 and 3 keep a Unix time and no DOS attributes.
    e.date = h.level >= 2 ? UnixToDateTime(h.stamp) : TArcCommon::DosStampToDateTime(h.stamp);
    e.attributes = h.level >= 2 ? 0x20 : h.attributes;
    if (!w.Deliver(e, h.IsDirectory())) return;
    // Level 0 example: a size byte of 28 gives a 30-byte header, so with 100 packed bytes
    // next_offset is 130.
    pos += static_cast<std::int64_t>(h.next_offset);
  }
}

}  // namespace archive

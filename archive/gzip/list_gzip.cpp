// Listing walk of GZIP archives (and of the other single-file kinds the GZIP
// reader takes: compress and the signatures it recognises).
#include <algorithm>
#include <vector>

#include "archive/gzip/gzip_header.h"
#include "archive/list_walk.h"
#include "archive/messages.h"

namespace archive {

// Lists the single entry of a GZIP-family file from its header and its last four bytes; a file
// under 10 bytes or a failed read lists nothing and reports nothing.
void WalkGzip(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::int64_t>(size, kGzipMaxHeader)));
  if (head.size() < 10 || !w.ReadAt(0, head.data(), head.size())) return;
  TArcEntry e;
  const std::string base = WithoutExtension(BaseName(w.archive_file()));
  GzipHeader h;
  switch (ParseGzipHeader(head.data(), head.size(), h)) {
    case GzipHeaderResult::Ok: {
      e.file_name = h.has_name ? w.Name(h.name, h.utf8_name) : base;
      e.date = h.mtime ? UnixToDateTime(h.mtime) : FileDate(w.archive_file());
      const std::int64_t data = static_cast<std::int64_t>(h.size);
      std::uint8_t tail[4];
      // The header before the data and the 8-byte trailer after it are not packed data; e.g. 1000
      // bytes with a 20-byte header give 972.
      e.packed_size = std::max<std::int64_t>(0, size - data - 8);
      e.unpacked_size = w.ReadAt(size - 4, tail, 4) ? Get32(tail) : 0;
      // The last four bytes hold only a size modulo 2^32, so a value below the packed size is
      // replaced by the packed size.
      if (e.unpacked_size < e.packed_size) e.unpacked_size = e.packed_size;
      e.method = h.method;
      e.method_name = "Deflated";
      break;
    }
    case GzipHeaderResult::NotGzip:
      e.file_name = base;
      e.date = FileDate(w.archive_file());
      // Compress and the other recognised signatures list one entry named after the archive, both
      // sizes being the file length less 10, never below 0.
      e.packed_size = e.unpacked_size = std::max<std::int64_t>(0, size - 10);
      break;
    case GzipHeaderResult::BadCrc:
      w.Report(w.archive_file(), "", msgHeaderCrcError);
      return;
    case GzipHeaderResult::Truncated:
      w.Report(w.archive_file(), "", msgBadFileHeader);
      return;
  }
  w.Deliver(e, false);
}

}  // namespace archive

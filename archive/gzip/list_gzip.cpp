// Listing walk of GZIP archives.
#include <algorithm>
#include <cstring>

#include "archive/byte_io.h"
#include "archive/list_walk.h"

namespace archive {

void WalkGzip(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::uint8_t h[10];
  if (!w.ReadAt(0, h, 10)) return;
  TArcEntry e;
  const std::string base = WithoutExtension(BaseName(w.archive_file()));
  if (h[0] == 0x1F && (h[1] == 0x8B || h[1] == 0x9E)) {
    const std::uint8_t flags = h[3];
    std::int64_t pos = 10;
    if (flags & 0x04) {
      std::uint8_t x[2];
      if (!w.ReadAt(pos, x, 2)) return;
      pos += 2 + Get16(x);
    }
    std::string name;
    if (flags & 0x08) {
      if (!w.in().Seek(pos)) return;
      name = ReadCString(w.in(), 255);
      pos = w.in().Position();
      // A name longer than the limit: step to its end.
      if (name.size() == 255) {
        ReadCString(w.in(), static_cast<std::size_t>(size));
        pos = w.in().Position();
      }
    }
    if (flags & 0x10) {
      if (!w.in().Seek(pos)) return;
      ReadCString(w.in(), static_cast<std::size_t>(size));
      pos = w.in().Position();
    }
    if (flags & 0x02) pos += 2;
    e.file_name = (flags & 0x08) ? w.Name(name) : base;
    std::uint32_t mtime = Get32(h + 4);
    e.date = mtime ? UnixToDateTime(mtime) : FileDate(w.archive_file());
    std::uint8_t tail[4];
    e.packed_size = std::max<std::int64_t>(0, size - pos - 8);
    e.unpacked_size = w.ReadAt(size - 4, tail, 4) ? Get32(tail) : 0;
    if (e.unpacked_size < e.packed_size) e.unpacked_size = e.packed_size;
    e.method = h[2];
    e.method_name = "Deflated";
  } else {
    e.file_name = base;
    e.date = FileDate(w.archive_file());
    e.packed_size = e.unpacked_size = std::max<std::int64_t>(0, size - 10);
  }
  w.Deliver(e, false);
}

}  // namespace archive

// Listing walk of TAR archives, on the reader's header parser.
#include "archive/list_walk.h"
#include "archive/tar/tar_header.h"
#include "os/fs_write.h"

namespace archive {

void WalkTar(ListWalk& w) {
  const std::uint64_t size = static_cast<std::uint64_t>(w.in().Size());
  std::uint64_t pos = 0;
  std::uint8_t b[kTarBlock];
  TarHeader h;
  for (int n = 0; n < kMaxListSteps && !w.cancelled() && w.ReadAt(static_cast<std::int64_t>(pos), b, kTarBlock);
       ++n) {
    // A block that fails the checksum (the zero blocks at the end) ends the walk.
    if (!ParseTarHeader(b, h)) return;
    std::string name = w.Name(h.name, h.utf8_name);
    while (!name.empty() && name.back() == os::kPathSeparator) name.pop_back();
    const char type = h.typeflag;
    if (type == '5' || type == 0 || type == '0' || h.IsLink()) {
      TArcEntry e;
      e.file_name = name;
      e.packed_size = e.unpacked_size = static_cast<std::int64_t>(h.size);
      e.date = UnixToDateTime(h.mtime);
      e.attributes = h.IsDirectory() ? 0x10 : 0x20;
      e.method_name = "Stored";
      if (!w.Deliver(e, h.IsDirectory())) return;
    }
    if (h.size > size) return;
    const std::uint64_t next = NextTarHeader(pos, h.size);
    if (next > size) return;
    pos = next;
  }
}

}  // namespace archive

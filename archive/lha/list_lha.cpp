// Listing walk of LHA archives.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/byte_io.h"
#include "archive/list_walk.h"

namespace archive {

void WalkLha(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t h[22];
  for (int n = 0; n < kMaxListSteps && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 22) || h[0] == 0) return;
    if (h[2] != '-' || h[6] != '-') return;
    const int level = h[20];
    const std::uint32_t packed = Get32(h + 7);
    std::string name, folder;
    std::int64_t next;
    std::int64_t ext_pos;
    std::uint32_t ext_size = 0;
    std::uint32_t ext_width = 2;  // bytes of each "next size" field
    std::int64_t header_end;
    if (level == 0 || level == 1) {
      const std::int64_t head = h[0];
      header_end = pos + 2 + head;
      name.assign(h[21], '\0');
      if (22 + static_cast<std::int64_t>(name.size()) > head + 2 ||
          !w.ReadAt(pos + 22, name.data(), name.size()))
        return;
      next = pos + 2 + head + packed;
      std::uint8_t s[2];
      if (level == 1 && w.ReadAt(header_end - 2, s, 2)) ext_size = Get16(s);
      ext_pos = header_end;
    } else if (level == 2) {
      const std::int64_t total = Get16(h);
      if (total < 26) return;
      header_end = pos + total;
      std::uint8_t s[4];
      if (!w.ReadAt(pos + 22, s, 4)) return;
      ext_size = Get16(s + 2);
      ext_pos = pos + 26;
      next = pos + total + packed;
    } else if (level == 3) {
      // 32-byte base header: total header length at 24, first extended
      // header size at 28, both 32-bit; extended header sizes are 32-bit.
      std::uint8_t s[10];
      if (!w.ReadAt(pos + 22, s, 10)) return;
      const std::int64_t total = Get32(s + 2);
      if (total < 32 || total > size - pos) return;
      header_end = pos + total;
      ext_size = Get32(s + 6);
      ext_width = 4;
      ext_pos = pos + 32;
      next = pos + total + packed;
    } else {
      return;
    }
    // Extended headers: type, data, size of the next one.
    for (int k = 0; k < 256 && ext_size >= 1 + ext_width; ++k) {
      if (ext_size > size - ext_pos) break;
      std::vector<std::uint8_t> x(ext_size);
      if (!w.ReadAt(ext_pos, x.data(), x.size())) break;
      const std::string data(reinterpret_cast<const char*>(x.data() + 1), ext_size - 1 - ext_width);
      if (x[0] == 1) {
        name = data;
      } else if (x[0] == 2) {
        folder = data;
        for (char& c : folder)
          if (static_cast<std::uint8_t>(c) == 0xFF || c == '/') c = '\\';
        if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
      }
      ext_pos += ext_size;
      ext_size = ext_width == 4 ? Get32(x.data() + ext_size - 4) : Get16(x.data() + ext_size - 2);
    }
    TArcEntry e;
    e.file_name = w.Name(folder + name);
    e.method_name.assign(reinterpret_cast<const char*>(h + 2), 5);
    e.packed_size = packed;
    e.unpacked_size = Get32(h + 11);
    e.date = level >= 2 ? UnixToDateTime(Get32(h + 15)) : TArcCommon::DosStampToDateTime(Get32(h + 15));
    e.attributes = level >= 2 ? 0x20 : h[19];
    const bool dir = h[5] == 'd';
    if (!w.Deliver(e, dir)) return;
    if (next <= pos) return;
    pos = next;
  }
}

}  // namespace archive

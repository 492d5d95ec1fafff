// Listing walk of TAR archives.
#include <algorithm>
#include <cstring>

#include "archive/list_walk.h"
#include "os/fs_write.h"

namespace archive {

void WalkTar(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::int64_t pos = 0;
  std::uint8_t b[512];
  for (int n = 0; n < kMaxListSteps && !w.cancelled() && w.ReadAt(pos, b, 512); ++n) {
    const std::uint64_t stored_sum = Octal(b + 148, 8);
    if (stored_sum == 0) return;
    std::uint32_t sum = 0;
    for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : b[i];
    if (sum != stored_sum) return;
    const std::uint64_t data = Octal(b + 124, 12);
    const std::uint8_t type = b[156];
    std::string raw(reinterpret_cast<const char*>(b), strnlen(reinterpret_cast<const char*>(b), 100));
    std::string name = w.Name(raw);
    while (!name.empty() && name.back() == os::kPathSeparator) name.pop_back();
    if (type == '5' || type == 0 || type == '0' || type == '1' || type == '2') {
      TArcEntry e;
      e.file_name = name;
      e.packed_size = e.unpacked_size = static_cast<std::int64_t>(data);
      e.date = UnixToDateTime(static_cast<std::int64_t>(Octal(b + 136, 12)));
      e.attributes = type == '5' ? 0x10 : 0x20;
      e.method_name = "Stored";
      if (!w.Deliver(e, type == '5')) return;
    }
    const std::uint64_t step = 512 + ((data + 511) / 512) * 512;
    if (step > static_cast<std::uint64_t>(size - pos)) return;
    pos += static_cast<std::int64_t>(step);
  }
}

}  // namespace archive

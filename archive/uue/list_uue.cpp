// Listing walk of UUE archives.
#include <algorithm>
#include <cstring>

#include "archive/list_walk.h"

namespace archive {

void WalkUue(ListWalk& w) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(32768, w.in().Size()));
  std::string buf(n, '\0');
  if (!w.ReadAt(0, buf.data(), n)) return;
  std::size_t p = 0;
  for (;;) {
    p = buf.find("begin ", p);
    if (p == std::string::npos) return;
    if (p == 0 || buf[p - 1] == '\n') break;
    ++p;
  }
  std::size_t q = p + 6;
  while (q < n && buf[q] == ' ') ++q;
  while (q < n && buf[q] != ' ' && buf[q] != '\n') ++q;  // the mode
  if (q >= n || buf[q] != ' ') return;
  ++q;
  std::string name;
  while (q < n && name.size() < 255 && buf[q] != ' ' && buf[q] != '\r' && buf[q] != '\n') name.push_back(buf[q++]);
  TArcEntry e;
  e.file_name = w.Name(name);
  e.date = FileDate(w.archive_file());
  e.packed_size = e.unpacked_size = w.in().Size();
  w.Deliver(e, false, ListWalk::Rule::kNone);
}

}  // namespace archive

// Listing walk of UUE archives.
#include <algorithm>
#include <cstring>

#include "archive/list_walk.h"
#include "archive/uue/uue_header.h"

namespace archive {

void WalkUue(ListWalk& w) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(32768, w.in().Size()));
  std::string buf(n, '\0');
  if (!w.ReadAt(0, buf.data(), n)) return;
  // The first "begin" line at the start of the text or after a line feed.
  std::string name;
  std::size_t p = 0;
  while (!ParseUueBeginLine(std::string_view(buf).substr(p), name)) {
    p = buf.find('\n', p);
    if (p == std::string::npos) return;
    ++p;
  }
  TArcEntry e;
  e.file_name = w.Name(name);
  e.date = FileDate(w.archive_file());
  e.packed_size = e.unpacked_size = w.in().Size();
  w.Deliver(e, false, ListWalk::Rule::kNone);
}

}  // namespace archive

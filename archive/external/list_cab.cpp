// Listing walk of cabinets, following a set into its next cabinets.
#include <algorithm>
#include <vector>

#include "archive/external/cab_header.h"
#include "archive/list_walk.h"
#include "archive/messages.h"

namespace archive {
namespace {

// One cabinet's file records; the name of the next cabinet, if any.
bool ListCabinet(ListWalk& w, TFileStream32& in, bool continuation, std::string& next) {
  next.clear();
  CabHeader h;
  if (!ParseCabHeader(in, h)) return false;
  next = h.next_cabinet;
  std::int64_t pos = h.first_file;
  for (int i = 0; i < h.files && !w.cancelled(); ++i) {
    CabFileRecord f;
    if (!ParseCabFileRecord(in, pos, f)) {
      w.Report(w.archive_file(), "", msgBadFileHeader);
      return false;
    }
    // Files continued from the previous cabinet were listed with it.
    if (continuation && (f.folder == kCabFolderContinuedFromPrev || f.folder == kCabFolderContinuedPrevAndNext))
      continue;
    TArcEntry e;
    e.file_name = w.Name(f.name, (f.attributes & kCabAttrUtf8Name) != 0);
    e.packed_size = e.unpacked_size = f.size;
    e.date = TArcCommon::DosStampToDateTime(f.dos_stamp);
    e.attributes = f.attributes;
    if (!w.Deliver(e, (f.attributes & kCabAttrDirectory) != 0)) return false;
  }
  return true;
}

}  // namespace

void WalkCab(ListWalk& w) {
  std::string next;
  if (!ListCabinet(w, w.in(), false, next)) return;
  std::vector<std::string> seen{BaseName(w.archive_file())};
  const std::string folder = FolderOf(w.archive_file());
  for (int k = 0; k < 64 && !next.empty() && !w.cancelled(); ++k) {
    const std::string base = BaseName(next);
    if (std::find(seen.begin(), seen.end(), base) != seen.end()) return;
    seen.push_back(base);
    TFileStream32 in;
    if (!in.Open(folder + base)) return;
    if (!ListCabinet(w, in, true, next)) return;
  }
}

}  // namespace archive

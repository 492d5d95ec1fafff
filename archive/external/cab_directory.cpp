#include "archive/external/cab_directory.h"

#include <cstring>

#include "archive/arc_stream.h"

namespace archive {

namespace {

constexpr std::size_t kMaxName = 256;  // a cabinet name or file name, its NUL included
constexpr std::uint32_t kBlockUnpacked = 32768;  // the most a data block unpacks to

// A NUL-ended string of at most kMaxName bytes at the stream's position.
bool ReadName(TFileStream32& in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < kMaxName; ++i) {
    char c;
    if (!in.ReadExact(&c, 1)) return false;
    if (c == '\0') return true;
    out.push_back(c);
  }
  return false;
}

struct Folder {
  std::uint16_t blocks = 0;
};

}  // namespace

bool ReadCabDirectory(TFileStream32& in, CabDirectory& out) {
  out = CabDirectory{};
  std::uint8_t h[36];
  if (!in.Seek(0) || !in.ReadExact(h, sizeof h) || std::memcmp(h, "MSCF", 4) != 0) return false;
  out.folders = Get16(h + 26);
  const std::uint16_t files = Get16(h + 28);
  const std::uint16_t flags = Get16(h + 30);
  out.has_previous = (flags & 0x0001) != 0;
  out.has_next = (flags & 0x0002) != 0;
  std::size_t folder_reserve = 0;
  if (flags & 0x0004) {
    std::uint8_t r[4];
    if (!in.ReadExact(r, sizeof r)) return false;
    folder_reserve = r[2];
    if (!in.Seek(in.Position() + Get16(r))) return false;
  }
  std::string ignored;
  for (int k = 0; k < (out.has_previous ? 2 : 0) + (out.has_next ? 2 : 0); ++k)
    if (!ReadName(in, ignored)) return false;
  std::vector<Folder> folders(out.folders);
  for (Folder& f : folders) {
    std::uint8_t r[8];
    if (!in.ReadExact(r, sizeof r)) return false;
    f.blocks = Get16(r + 4);
    if (folder_reserve && !in.Seek(in.Position() + static_cast<std::int64_t>(folder_reserve))) return false;
  }
  // The file records follow the folder records: that is where the cabinet
  // libraries read them (a header whose offset points elsewhere does not
  // move them), so that is where they are checked.
  for (std::uint16_t i = 0; i < files; ++i) {
    std::uint8_t r[16];
    CabFileRecord file;
    if (!in.ReadExact(r, sizeof r) || !ReadName(in, file.name)) break;
    file.size = Get32(r);
    file.folder_offset = Get32(r + 4);
    file.folder = Get16(r + 8);
    switch (file.folder) {
      case kCabContinuedFromPrevious:
        file.sound = out.has_previous;
        break;
      case kCabContinuedToNext:
        file.sound = out.has_next;
        break;
      case kCabContinuedBoth:
        file.sound = out.has_previous && out.has_next;
        break;
      default:
        if (file.folder < out.folders) {
          // Where no folder runs on into a neighbouring cabinet, the file lies
          // within what its folder's blocks can unpack to.
          const std::uint64_t end = std::uint64_t{file.folder_offset} + file.size;
          const bool spans = out.has_previous || out.has_next;
          file.sound = spans || end <= std::uint64_t{folders[file.folder].blocks} * kBlockUnpacked;
        }
    }
    out.files.push_back(std::move(file));
  }
  return true;
}

}  // namespace archive

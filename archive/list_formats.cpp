// Listing walks of the formats read only through other libraries (ACE, CAB,
// RAR) or only listed (HA). Offsets are from the start of each
// header, numbers little-endian, dates packed DOS stamps unless said.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/external/ace_headers.h"
#include "archive/external/rar_headers.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/reader_support.h"
#include "os/fs_write.h"

namespace archive {

// The header walk calls back once per file header, and a false return ends it, so both
// cancellation and a refused delivery stop the walk.
void WalkAce(ListWalk& w) {
  WalkAceHeaders(w.in(), w.detection().archive_start, [&](const AceFileHeader& h) {
    if (w.cancelled()) return false;
    // A file continued from the previous volume was listed with it.
    if (h.continued) return true;
    TArcEntry e;
    e.file_name = w.Name(h.name);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.attributes = h.attributes;
    e.crc = h.crc;
    e.encrypted = h.encrypted;
    e.volume_num = w.lister().VolumeNumber();
    return w.Deliver(e, h.directory);
  });
}

namespace {

// One cabinet's file records; the name of the next cabinet, if any.
bool ListCabinet(ListWalk& w, TFileStream32& in, bool continuation, std::string& next) {
  // next is cleared first, so a cabinet that fails or names no successor ends WalkCab's chain.
  next.clear();
  std::uint8_t h[36];
  if (!in.Seek(0) || !in.ReadExact(h, 36) || std::memcmp(h, "MSCF", 4) != 0) return false;
  const std::uint32_t first_file = Get32(h + 16);
  const std::uint16_t files = Get16(h + 28);
  const std::uint16_t flags = Get16(h + 30);
  std::int64_t pos = 36;
  // Flag 4 adds a reserve block: pos moves past its four bytes plus the header reserve size in
  // their first 16 bits, so a reserve of 20 puts pos at 60.
  if (flags & 0x0004) {
    std::uint8_t r[4];
    if (!in.ReadExact(r, 4)) return false;
    pos += 4 + Get16(r);
  }
  if (!in.Seek(pos)) return false;
  // Flag 1 brings the previous cabinet's name and disk strings, which are read only to move past
  // them; flag 2 brings the next cabinet's name, which is kept.
  if (flags & 0x0001) {
    ReadCString(in, 256);
    ReadCString(in, 256);
  }
  if (flags & 0x0002) {
    next = ReadCString(in, 256);
    ReadCString(in, 256);
  }
  // File records start at the offset the fixed header gives; each is 16 bytes plus a name, and pos
  // follows the stream past that name.
  pos = first_file;
  for (int i = 0; i < files && !w.cancelled(); ++i) {
    std::uint8_t f[16];
    if (!in.Seek(pos) || !in.ReadExact(f, 16)) {
      w.Report(w.archive_file(), "", msgBadFileHeader);
      return false;
    }
    std::string raw = ReadCString(in, 256);
    pos = in.Position();
    const std::uint16_t folder = Get16(f + 8);
    const std::uint16_t attrs = Get16(f + 14);
    // Files continued from the previous cabinet were listed with it.
    if (continuation && (folder == 0xFFFD || folder == 0xFFFF)) continue;
    TArcEntry e;
    // Attribute bit 0x80 marks a UTF-8 name and 0x10 a directory; the record's one size fills both
    // size fields.
    e.file_name = w.Name(raw, (attrs & 0x80) != 0);
    e.packed_size = e.unpacked_size = Get32(f);
    e.date = TArcCommon::DosStampToDateTime(Stamp(f + 10, f + 12));
    e.attributes = attrs;
    if (!w.Deliver(e, (attrs & 0x10) != 0)) return false;
  }
  return true;
}

}  // namespace

void WalkCab(ListWalk& w) {
  std::string next;
  if (!ListCabinet(w, w.in(), false, next)) return;
  // seen holds the base names already listed, so a name seen twice ends the chain, and at most 64
  // further cabinets are opened.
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

// Each HA entry is a 17-byte fixed part (type byte, packed and unpacked sizes, CRC, Unix time),
// then the path and name strings, then a length byte and that many skipped bytes.
void WalkHa(ListWalk& w) {
  std::uint8_t h[17];
  if (!w.ReadAt(0, h, 4)) return;
  const std::uint16_t count = Get16(h + 2);
  std::int64_t pos = 4;
  for (int n = 0; n < count && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 17) || !w.in().Seek(pos + 17)) return;
    std::string path = ReadCString(w.in(), 1024);
    std::string name = ReadCString(w.in(), 1024);
    std::uint8_t mdi_len;
    if (w.in().Read(&mdi_len, 1) != 1) return;
    // The packed data follows the skipped bytes: with the stream at 41 after the length byte,
    // mdi_len 3 and 100 packed bytes, the next header is at 144.
    std::int64_t after = w.in().Position() + mdi_len;
    for (char& c : path)
      if (static_cast<std::uint8_t>(c) == 0xFF) c = '\\';
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
    TArcEntry e;
    e.file_name = w.Name(path + name);
    e.method = h[0] & 0x0F;
    e.packed_size = Get32(h + 1);
    e.unpacked_size = Get32(h + 5);
    e.crc = Get32(h + 9);
    e.date = UnixToDateTime(Get32(h + 13));
    if (!w.Deliver(e, false)) return;
    pos = after + e.packed_size;
  }
}

void WalkRar(ListWalk& w) {
  const int volume = w.lister().VolumeNumber();
  WalkRarHeaders(w.in(), w.detection().archive_start, [&](const RarFileHeader& h) {
    if (w.cancelled()) return false;
    // A file continued from the previous volume was listed with it.
    if (h.continued) return true;
    TArcEntry e;
    e.file_name = w.Name(h.name, h.utf8_name);
    e.packed_size = h.packed_size;
    e.unpacked_size = h.unpacked_size;
    e.crc = h.crc;
    e.date = TArcCommon::DosStampToDateTime(h.dos_stamp);
    e.version_needed = h.version;
    e.method = h.method;
    e.attributes = h.attributes;
    e.encrypted = h.encrypted;
    e.volume_num = volume;
    // Host OS 3 keeps Unix mode bits, where 0x4000 marks a directory; other hosts use the DOS
    // directory bit 0x10.
    const bool dir = h.host_os == 3 ? (h.attributes & 0x4000) != 0 : (h.attributes & 0x10) != 0;
    return w.Deliver(e, dir);
  });
}

}  // namespace archive

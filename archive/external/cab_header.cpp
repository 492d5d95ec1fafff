/*
 * Reads cabinet headers for the listing: the cabinet header at the start of the stream, then file
 * records one after another from a caller-held offset. ParseCabHeader checks the "MSCF" signature,
 * keeps the first record's offset, the file count and the flags, and skips the reserved area and
 * the previous cabinet's names while keeping the next cabinet's name. ParseCabFileRecord reads a
 * 16-byte fixed part and the name, then moves `pos` past the record so the next call reads the
 * following one.
 */
#include "archive/external/cab_header.h"

#include <cstring>

namespace archive {
namespace {

std::string ReadName(TFileStream32& in) {
  std::string s;
  char c;
  while (s.size() < 256 && in.Read(&c, 1) == 1 && c != '\0') s.push_back(c);
  return s;
}

}  // namespace

bool ParseCabHeader(TFileStream32& in, CabHeader& header) {
  header = CabHeader{};
  std::uint8_t h[36];
  if (!in.Seek(0) || !in.ReadExact(h, 36) || std::memcmp(h, "MSCF", 4) != 0) return false;
  header.first_file = Get32(h + 16);
  header.files = Get16(h + 28);
  header.flags = Get16(h + 30);
  std::int64_t pos = 36;
  // Reserved-space sizes, then the previous and the next cabinet's names
  // and disks.
  if (header.flags & 0x0004) {
    std::uint8_t r[4];
    if (!in.ReadExact(r, 4)) return false;
    // The first two of the four reserve-size bytes give the header's reserved area, e.g. 20 gives
    // pos = 36 + 4 + 20 = 60.
    pos += 4 + Get16(r);
  }
  if (!in.Seek(pos)) return false;
  if (header.flags & 0x0001) {
    // The previous cabinet's name and disk are read only to move past them.
    ReadName(in);
    ReadName(in);
  }
  if (header.flags & 0x0002) {
    header.next_cabinet = ReadName(in);
    ReadName(in);
  }
  return true;
}

bool ParseCabFileRecord(TFileStream32& in, std::int64_t& pos, CabFileRecord& record) {
  record = CabFileRecord{};
  std::uint8_t f[16];
  if (!in.Seek(pos) || !in.ReadExact(f, 16)) return false;
  record.name = ReadName(in);
  // Taken after the name, so the next record starts just after this name's NUL.
  pos = in.Position();
  record.size = Get32(f);
  record.folder = Get16(f + 8);
  // The date word goes in the high half and the time word in the low half, e.g. date 0x5A21 and
  // time 0x6000 give 0x5A216000.
  record.dos_stamp = (static_cast<std::uint32_t>(Get16(f + 10)) << 16) | Get16(f + 12);
  record.attributes = Get16(f + 14);
  return true;
}

}  // namespace archive

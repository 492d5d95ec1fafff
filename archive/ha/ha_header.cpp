#include "archive/ha/ha_header.h"

namespace archive {
namespace {

std::string ReadName(TFileStream32& in) {
  std::string s;
  char c;
  while (s.size() < 1024 && in.Read(&c, 1) == 1 && c != '\0') s.push_back(c);
  return s;
}

}  // namespace

bool ParseHaArchiveHeader(TFileStream32& in, std::uint16_t& count) {
  std::uint8_t h[4];
  if (!in.ReadAt(0, h, 4)) return false;
  count = Get16(h + 2);
  return true;
}

bool ParseHaEntryHeader(TFileStream32& in, std::int64_t pos, HaEntryHeader& header) {
  header = HaEntryHeader{};
  // Type, packed and unpacked size, CRC-32, Unix time; then the path and
  // the name (zero-terminated) and the machine-dependent part (its size
  // byte first).
  std::uint8_t h[17];
  if (!in.ReadAt(pos, h, 17) || !in.Seek(pos + 17)) return false;
  std::string path = ReadName(in);
  const std::string name = ReadName(in);
  std::uint8_t mdi_len;
  if (in.Read(&mdi_len, 1) != 1) return false;
  for (char& c : path)
    if (static_cast<std::uint8_t>(c) == 0xFF) c = '\\';
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
  header.method = h[0] & 0x0F;
  header.packed_size = Get32(h + 1);
  header.unpacked_size = Get32(h + 5);
  header.crc = Get32(h + 9);
  header.unix_time = Get32(h + 13);
  header.name = path + name;
  header.next = in.Position() + mdi_len + header.packed_size;
  return true;
}

}  // namespace archive

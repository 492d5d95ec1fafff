#include "archive/arj/arj_header.h"

#include <vector>

#include "archive/unix_time.h"

namespace archive {
namespace {

constexpr std::size_t kFixedSize = 34;
constexpr std::size_t kMaxName = 255;
constexpr std::uint16_t kMaxBasicSize = 2600;
constexpr std::uint8_t kHostUnix = 2;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

ArjHeaderResult ParseArjHeader(const ArjReadAt& read, ArjHeader& header) {
  header = ArjHeader{};
  std::uint8_t start[4];
  if (read(0, start, 4) != 4 || Le16(start) != kArjHeaderId) return ArjHeaderResult::Bad;
  header.basic_size = Le16(start + 2);
  if (header.basic_size == 0) return ArjHeaderResult::End;
  if (header.basic_size > kMaxBasicSize) return ArjHeaderResult::Bad;
  // The basic header, its CRC and the first extended-header size.
  std::vector<std::uint8_t> buf(4 + std::size_t{header.basic_size} + 6);
  std::size_t got = read(0, buf.data(), buf.size());
  if (got < kFixedSize || got < buf.size()) return ArjHeaderResult::Bad;
  const std::uint8_t* p = buf.data();
  header.first_size = p[4];
  if (header.first_size == 0 || std::size_t{header.first_size} > header.basic_size)
    return ArjHeaderResult::Bad;
  header.version = p[5];
  header.min_version = p[6];
  header.host_os = p[7];
  header.flags = p[8];
  header.method = p[9];
  header.file_type = p[10];
  header.password_modifier = p[11];
  header.stamp = Le32(p + 12);
  header.packed_size = Le32(p + 16);
  header.unpacked_size = Le32(p + 20);
  header.crc = Le32(p + 24);
  header.access_mode = Le16(p + 30);
  if (header.first_size >= 34) header.ext_position = Le32(p + 34);
  // The name: zero-terminated, after the fixed part, inside the basic header.
  std::size_t pos = std::size_t{header.first_size} + 4;
  std::size_t end = 4 + std::size_t{header.basic_size};
  while (pos < end && p[pos] != 0) {
    if (header.name.size() < kMaxName) header.name.push_back(static_cast<char>(p[pos]));
    ++pos;
  }
  // Extended headers (size, data, CRC-32) follow until a size of 0.
  std::uint64_t offset = end + 4;
  std::uint16_t ext = Le16(p + end + 4);
  offset += 2;
  int guard = 0;
  while (ext != 0) {
    if (++guard > 64) return ArjHeaderResult::Bad;
    offset += std::uint64_t{ext} + 4;
    std::uint8_t size[2];
    if (read(offset, size, 2) != 2) return ArjHeaderResult::Bad;
    ext = Le16(size);
    offset += 2;
  }
  header.header_size = offset;
  return ArjHeaderResult::Ok;
}

}  // namespace archive

namespace archive {

std::uint32_t ArjDosStamp(const ArjHeader& header) {
  return header.host_os == kHostUnix ? UnixTimeToDosStamp(header.stamp) : header.stamp;
}

}  // namespace archive

#include "archive/arj/arj_header.h"

#include <vector>

#include "archive/byte_io.h"
#include "archive/crc.h"
#include "archive/unix_time.h"

namespace archive {
namespace {

constexpr std::size_t kFixedSize = 30;  // the basic header's fixed part
constexpr std::uint16_t kMaxBasicSize = 2600;

}  // namespace

ArjHeaderResult ParseArjHeader(const ArjReadAt& read, ArjHeader& header) {
  header = ArjHeader{};
  std::uint8_t start[4];
  if (read(0, start, 4) != 4 || Get16(start) != kArjHeaderId) return ArjHeaderResult::Bad;
  header.basic_size = Get16(start + 2);
  if (header.basic_size == 0) return ArjHeaderResult::End;
  if (header.basic_size > kMaxBasicSize || header.basic_size < kFixedSize) return ArjHeaderResult::Bad;
  // The basic header, its CRC and the first extended-header size.
  std::vector<std::uint8_t> buf(4 + std::size_t{header.basic_size} + 6);
  if (read(0, buf.data(), buf.size()) != buf.size()) return ArjHeaderResult::Bad;
  const std::uint8_t* p = buf.data();
  // The CRC-32 after the basic header covers it from the first-header-size
  // byte on; a header that fails it is not read further (`arj` stops there).
  if (Crc32Of(p + 4, header.basic_size) != Get32(p + 4 + header.basic_size)) return ArjHeaderResult::BadCrc;
  header.first_size = p[4];
  if (header.first_size < kFixedSize || header.first_size >= header.basic_size) return ArjHeaderResult::Bad;
  header.version = p[5];
  header.min_version = p[6];
  header.host_os = p[7];
  header.flags = p[8];
  header.method = p[9];
  header.file_type = p[10];
  header.password_modifier = p[11];
  header.stamp = Get32(p + 12);
  header.packed_size = Get32(p + 16);
  header.unpacked_size = Get32(p + 20);
  header.crc = Get32(p + 24);
  header.access_mode = Get16(p + 30);
  if (header.first_size >= 34) header.ext_position = Get32(p + 34);
  // The name: zero-terminated, after the fixed part, inside the basic header.
  std::size_t pos = std::size_t{header.first_size} + 4;
  std::size_t end = 4 + std::size_t{header.basic_size};
  while (pos < end && p[pos] != 0) {
    header.name.push_back(static_cast<char>(p[pos]));
    ++pos;
  }
  // Extended headers (size, data, CRC-32) follow until a size of 0.
  std::uint64_t offset = end + 4;
  std::uint16_t ext = Get16(p + end + 4);
  offset += 2;
  int guard = 0;
  while (ext != 0) {
    if (++guard > 64) return ArjHeaderResult::Bad;
    offset += std::uint64_t{ext} + 4;
    std::uint8_t size[2];
    if (read(offset, size, 2) != 2) return ArjHeaderResult::Bad;
    ext = Get16(size);
    offset += 2;
  }
  header.header_size = offset;
  return ArjHeaderResult::Ok;
}

}  // namespace archive

namespace archive {

std::uint32_t ArjDosStamp(const ArjHeader& header) {
  return header.host_os == kArjHostUnix ? UnixTimeToDosStamp(header.stamp) : header.stamp;
}

}  // namespace archive

#include "archive/header_checks.h"

#include <vector>

#include "archive/crc.h"

namespace archive {

namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool ArjBasicHeaderCrcOk(const std::uint8_t* basic, std::size_t size, std::uint32_t stored) {
  return Crc32Of(basic, size) == stored;
}

bool LhaLevel1SumOk(const std::uint8_t* header, std::size_t size) {
  if (size < 2) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 2; i < size; ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
  return sum == header[1];
}

bool LhaLevel2CrcOk(const std::uint8_t* header, std::size_t size) {
  // The base header is 26 bytes; the size of the first extended header is
  // its last two. Each extended header: type, data, size of the next.
  constexpr std::size_t kBase = 26;
  if (size < kBase) return false;
  std::size_t pos = kBase;
  std::size_t ext = Le16(header + kBase - 2);
  while (ext != 0) {
    if (ext < 3 || ext > size - pos) return true;  // the walk decides about sizes
    if (header[pos] == 0x00 && ext >= 5) {
      std::vector<std::uint8_t> copy(header, header + size);
      const std::uint16_t stored = Le16(header + pos + 1);
      copy[pos + 1] = copy[pos + 2] = 0;
      return Crc16Of(copy.data(), copy.size()) == stored;
    }
    pos += ext;
    ext = Le16(header + pos - 2);
  }
  return true;
}

}  // namespace archive

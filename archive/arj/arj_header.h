// ARJ headers: the main header and the file headers that follow it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace archive {

constexpr std::uint16_t kArjHeaderId = 0xEA60;

// kArjVolume: the archive (main header) or the entry continues in the next
// volume; kArjExtFile: the entry continues one of the previous volume.
enum ArjFlag : std::uint8_t { kArjGarbled = 0x01, kArjVolume = 0x04, kArjExtFile = 0x08 };
constexpr std::uint8_t kArjHostUnix = 2;  // host OS whose archives store Unix times

enum ArjFileType : std::uint8_t {
  kArjBinary = 0,
  kArjText = 1,
  kArjMainHeader = 2,
  kArjDirectory = 3,
  kArjVolumeLabel = 4,
};

struct ArjHeader {
  std::uint16_t basic_size = 0;
  std::uint8_t first_size = 0;
  std::uint8_t version = 0;
  std::uint8_t min_version = 0;
  std::uint8_t host_os = 0;
  std::uint8_t flags = 0;
  std::uint8_t method = 0;
  std::uint8_t file_type = 0;
  std::uint8_t password_modifier = 0;
  std::uint32_t stamp = 0;  // packed DOS date-time (Unix time from UNIX hosts)
  std::uint32_t packed_size = 0;
  std::uint32_t unpacked_size = 0;
  std::uint32_t crc = 0;
  std::uint16_t access_mode = 0;
  std::uint32_t ext_position = 0;  // where a continued entry's bytes go in the file
  std::string name;             // the whole stored name
  std::uint64_t header_size = 0;  // bytes from the id to the data (extended headers included)
};

enum class ArjHeaderResult {
  Ok,
  End,  // the end-of-archive header (basic size 0)
  Bad,     // another id, a fixed part under 30 bytes, sizes that do not fit
  BadCrc,  // the basic header fails its CRC-32
};

// Reads up to `count` bytes at `offset` from the header's id; returns the number read.
using ArjReadAt =
    std::function<std::size_t(std::uint64_t offset, std::uint8_t* buffer, std::size_t count)>;

// The one reading of an ARJ header: the listing walk and the reader both
// stop where it does not give Ok.
ArjHeaderResult ParseArjHeader(const ArjReadAt& read, ArjHeader& header);

// The entry's date as a packed DOS stamp of local time. Archives made on a
// UNIX host (host OS 2) store a Unix time in the date field instead.
std::uint32_t ArjDosStamp(const ArjHeader& header);

}  // namespace archive

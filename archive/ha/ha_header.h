// HA archives: the archive header (entry count) and the entry headers.
#pragma once

#include <cstdint>
#include <string>

#include "archive/arc_stream.h"

namespace archive {

constexpr std::int64_t kHaFirstEntry = 4;  // after "HA" and the 16-bit entry count

struct HaEntryHeader {
  std::uint8_t method = 0;         // low nibble of the type byte
  std::uint32_t packed_size = 0;
  std::uint32_t unpacked_size = 0;
  std::uint32_t crc = 0;
  std::uint32_t unix_time = 0;
  std::string name;                // folder ("\" separated, ending in "\") + name
  std::int64_t next = 0;           // where the next entry header starts
};

// The number of entries the archive header announces; false when it is cut short.
bool ParseHaArchiveHeader(TFileStream32& in, std::uint16_t& count);

// The entry header at `pos`; false when it is cut short.
bool ParseHaEntryHeader(TFileStream32& in, std::int64_t pos, HaEntryHeader& header);

}  // namespace archive

// Cabinet headers as the listing reads them: the cabinet header with the
// names of the neighbouring cabinets, and the file records.
#pragma once

#include <cstdint>
#include <string>

#include "archive/arc_stream.h"

namespace archive {

struct CabHeader {
  std::uint32_t first_file = 0;  // offset of the first file record
  std::uint16_t files = 0;
  std::uint16_t flags = 0;
  std::string next_cabinet;      // "" when the set ends here
};

// kCabFolderContinued*: the file starts in a previous cabinet.
constexpr std::uint16_t kCabFolderContinuedFromPrev = 0xFFFD;
constexpr std::uint16_t kCabFolderContinuedPrevAndNext = 0xFFFF;
constexpr std::uint16_t kCabAttrDirectory = 0x10;
constexpr std::uint16_t kCabAttrUtf8Name = 0x80;

struct CabFileRecord {
  std::uint32_t size = 0;
  std::uint16_t folder = 0;
  std::uint32_t dos_stamp = 0;
  std::uint16_t attributes = 0;
  std::string name;              // at most 256 bytes
};

// The header at the stream's start; false when it is not a cabinet header.
bool ParseCabHeader(TFileStream32& in, CabHeader& header);

// The file record at `pos`; `pos` moves past it. False when it is cut short.
bool ParseCabFileRecord(TFileStream32& in, std::int64_t& pos, CabFileRecord& record);

}  // namespace archive

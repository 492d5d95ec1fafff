// The headers of an ACE archive, read by our own code for the listing and
// before the ACE library is asked for anything: a main header (31 bytes,
// whose size field tells where the first file header is), then one header per
// entry (35 fixed bytes, then the name), each followed by its packed data.
// Numbers are little-endian; the walk ends at the first header that is not a
// file header or does not fit in the archive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/arc_stream.h"

namespace archive {

struct AceFileHeader {
  std::string name;             // as stored: OEM characters, "\" between folders
  std::uint16_t flags = 0;
  std::int64_t packed_size = 0;
  std::int64_t unpacked_size = 0;
  std::uint32_t dos_stamp = 0;
  std::uint32_t attributes = 0;
  std::uint32_t crc = 0;
  std::uint8_t method = 0;      // 0 stored, 1 LZ77, 2 version 2.0
  bool directory = false;       // attribute 0x10
  bool continued = false;       // its data starts in the previous volume
  bool encrypted = false;
};

// Walks the file headers of the archive whose main header is at
// `archive_start`; calls `file` for each until it returns false. False when
// the headers ended before the archive did (damaged or cut).
bool WalkAceHeaders(TFileStream32& in, std::int64_t archive_start,
                    const std::function<bool(const AceFileHeader&)>& file);

}  // namespace archive

// The block headers of a RAR archive, read by our own code before the RAR
// library is asked for anything: which files it holds, their sizes, stamps
// and flags. Both layouts are walked: the one of RAR 1.5 to 4 (a 7-byte
// marker, then blocks with 16-bit sizes) and the one of RAR 5 (an 8-byte
// marker, then blocks with variable-length numbers). Header-encrypted
// archives end the walk at their encryption header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/arc_stream.h"

namespace archive {

struct RarFileHeader {
  std::string name;             // as stored: OEM bytes (RAR 5: UTF-8)
  bool utf8_name = false;
  std::int64_t packed_size = 0;
  std::int64_t unpacked_size = 0;
  std::uint32_t crc = 0;
  std::uint32_t dos_stamp = 0;
  std::uint32_t attributes = 0;
  std::uint8_t host_os = 0;     // RAR 1.5-4: 0 MS-DOS ... 3 Unix; RAR 5: 2 Windows, 3 Unix
  int version = 0;              // version needed to extract (RAR 1.5-4; RAR 5: 50)
  int method = 0;               // RAR 1.5-4: 0x30 stored ... 0x35 best; RAR 5: the same scale
  bool directory = false;
  bool continued = false;       // its data starts in the previous volume
  bool encrypted = false;
};

// Walks the file headers from `archive_start` (where the marker is); calls
// `file` for each until it returns false. False when the archive could not
// be read to its end (damaged or cut).
bool WalkRarHeaders(TFileStream32& in, std::int64_t archive_start,
                    const std::function<bool(const RarFileHeader&)>& file);

}  // namespace archive

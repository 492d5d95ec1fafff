// ARC (and PAK) entry headers: marker 0x1A, method, 13-byte name, sizes, DOS
// stamp and CRC-16. The only code that knows their byte offsets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/arc_stream.h"

namespace archive {

constexpr std::uint8_t kArcMarker = 0x1A;
constexpr std::uint8_t kArcFolderMethod = 30;

struct ArcHeader {
  std::uint8_t method = 0;     // 0 ends the archive
  std::string name;            // up to the first zero of the 13-byte field
  std::uint32_t packed = 0;
  std::uint32_t unpacked = 0;  // method 1 (the old form) has none: the packed size
  std::uint32_t dos_stamp = 0; // date in the high half
  std::uint16_t crc = 0;       // CRC-16 of the unpacked data
  std::uint32_t size = 29;     // header bytes (25 for method 1)
  bool IsFolder() const { return method == kArcFolderMethod; }
};

// Parses the header in the `available` bytes at `b` (29, or 25 for method
// 1; 2 for the end marker). False when the marker is not there or the header
// is cut off; a header of method 0 parses as just that.
bool ParseArcHeader(const std::uint8_t* b, std::size_t available, ArcHeader& h);

// Whether the bytes at an archive's start hold a first entry of one of the
// ARC methods beyond the four whose marker and method bytes alone are taken
// as ARC (stored 2, crunched 8, squashed 9, folder 30): methods 1 and 3 to 7
// are taken only with a name of DOS file-name characters, ended by a zero
// inside its 13 bytes, and packed data that fits in the `bytes_to_end` bytes
// from the start to the end of the file. The caller checks what follows the
// data.
bool PlausibleArcFirstHeader(const std::uint8_t* b, std::size_t available, std::int64_t bytes_to_end,
                             ArcHeader& h);

// Reads the header at `offset`. False when the marker is not there or the
// header is cut off; a header of method 0 reads as just that.
bool ReadArcHeader(TFileStream32& in, std::int64_t offset, ArcHeader& h);

// The walk over an archive's entries that the listing and the reader share.
// A folder entry (method 30) is followed by the entries stored inside it:
// their names get the folder's name and "\" in front, up to the folder's own
// end marker (method 0), after which the walk reads on with the entries that
// follow the folder. Method 0 outside every folder, methods 31 and above, a
// header that does not read or a folder path past 1024 bytes end the walk.
class ArcEntryWalk {
 public:
  ArcEntryWalk(TFileStream32& in, std::int64_t start) : in_(in), next_(start) {}
  // Steps to the next entry, folder entries included; false at the end.
  bool Next();
  const ArcHeader& header() const { return header_; }
  std::int64_t offset() const { return offset_; }
  // The stored name with the names of the folders it is in, "\" separated;
  // a folder's own path ends in "\".
  const std::string& path() const { return path_; }

 private:
  TFileStream32& in_;
  std::int64_t next_;
  std::int64_t offset_ = 0;
  ArcHeader header_;
  std::string prefix_;                  // the open folders, each with its "\"
  std::vector<std::size_t> folder_starts_;  // where each open folder's name starts in prefix_
  std::string path_;
};

}  // namespace archive

// ZIP header records (PKWARE application note), read and checked, with the
// header-enciphered variant deciphered in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/arc_stream.h"

namespace archive {

// Flags of the ZIP end-record search (the HeadFlag of OnCorruptZipHeader).
enum ZipHeadFlag : std::uint8_t {
  zhLocalAtStart = 0x01,   // a local header stands at the archive start
  zhCentralFound = 0x02,   // a central header stands where the end record says
  zhEndFound = 0x04,       // an end-of-central-directory record was found
};

using ZipEndRecord = std::array<std::uint8_t, 22>;

bool IsZipLocalSig(std::uint32_t w);
bool IsZipCentralSig(std::uint32_t w);
// 0x4C and 0x4E in the second byte mark the header-enciphered variant.
bool IsZipEncipheredSig(std::uint32_t w);
constexpr std::uint32_t kZipSpanMarker = 0x08074B50u;

struct ZipCentralHeader {
  std::uint8_t fixed[46] = {};   // deciphered copy
  std::uint16_t version_made = 0, version_needed = 0, flags = 0, method = 0;
  std::uint32_t dos_stamp = 0, crc = 0, packed = 0, unpacked = 0;
  std::uint16_t name_len = 0, extra_len = 0, comment_len = 0, disk = 0;
  std::uint32_t external = 0, local_offset = 0;
  std::string raw_name;          // the whole stored name
  std::uint32_t name_crc = 0;    // CRC-32 of the whole stored name
  std::string extra;             // the extra field (empty when it is cut short)
};

struct ZipLocalHeader {
  std::uint16_t version_needed = 0, flags = 0, method = 0;
  std::uint32_t dos_stamp = 0, crc = 0, packed = 0, unpacked = 0;
  std::uint16_t name_len = 0, extra_len = 0;
  std::string raw_name;          // the whole stored name
  std::uint32_t name_crc = 0;    // CRC-32 of the whole stored name
  std::string extra;             // the extra field
  std::int64_t data_offset = 0;  // after the name and the extra field
};

struct ZipEndInfo {
  std::uint16_t this_disk = 0, central_disk = 0, entries_here = 0, entries_total = 0;
  std::uint32_t central_size = 0, central_offset = 0;
  std::uint16_t comment_len = 0;
};

// The central header at the stream position (46 bytes, the name and the
// extra field); the position ends after them. False when it is not one or is cut short.
bool ReadZipCentral(TFileStream32& in, ZipCentralHeader& out);
// The local header at `offset` and its name; false when it is not one, or its
// name or extra field run past the end of the file.
bool ReadZipLocal(TFileStream32& in, std::int64_t offset, ZipLocalHeader& out);
ZipEndInfo DecodeZipEnd(const ZipEndRecord& record);

// DOS stamp of a header: date in the high word, time in the low word.
inline std::uint32_t ZipStamp(const std::uint8_t* time_field) {
  return (static_cast<std::uint32_t>(Get16(time_field + 2)) << 16) | Get16(time_field);
}

}  // namespace archive

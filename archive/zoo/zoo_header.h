// ZOO archive header and directory entries. The only code that knows their
// byte offsets.
#pragma once

#include <cstdint>
#include <string>

namespace archive {

constexpr std::size_t kZooArchiveHeaderSize = 43;
constexpr std::size_t kZooEntrySize = 58;
constexpr std::uint32_t kZooTag = 0xFDC4A7DCu;

// Position of the first directory entry; false unless the header holds it
// together with its negation.
bool ParseZooArchiveHeader(const std::uint8_t* b, std::uint32_t& first_entry);

struct ZooEntry {
  bool tag_ok = false;
  std::uint8_t type = 0;
  std::uint8_t method = 0;        // 0 stored, 1 LZW, 2 -lh5- coding
  std::uint32_t next = 0;         // next entry; 0 in the end entry
  std::uint32_t data_offset = 0;
  std::uint32_t dos_stamp = 0;    // date in the high half
  std::uint16_t crc = 0;          // CRC-16 of the unpacked data
  std::uint32_t unpacked = 0;
  std::uint32_t packed = 0;
  std::uint8_t version_made = 0;
  std::uint8_t version_needed = 0;
  bool deleted = false;
  std::string name;               // the 13-byte name, up to its first zero
  bool IsEnd() const { return next == 0; }
};

// Parses the kZooEntrySize bytes at `b`.
ZooEntry ParseZooEntry(const std::uint8_t* b);

}  // namespace archive

// BH entry headers: the fixed 37 bytes, then the name, an extra field and the
// packed data. The only code that knows their byte offsets.
#pragma once

#include <cstdint>
#include <string>

namespace archive {

constexpr std::size_t kBhHeaderSize = 37;
constexpr std::size_t kBhMaxNameLength = 255;  // longer names are passed over

struct BhHeader {
  bool signature_ok = false;   // "BH" 05 07
  std::uint16_t header_size = 0;  // 0 ends the walk
  std::uint8_t version = 0;
  std::uint8_t version_needed = 0;
  std::uint8_t flags = 0;      // bit 0: enciphered
  std::uint8_t method = 0;     // 0 stored, 1 and 3 LZ-Huffman, 2 and 8 deflated
  std::uint32_t dos_stamp = 0; // date in the high half
  std::uint32_t packed = 0;    // with the 12-byte cipher header of an enciphered entry
  std::uint32_t unpacked = 0;
  std::uint32_t crc = 0;       // CRC-32 of the unpacked data
  std::uint32_t attributes = 0;
  std::uint16_t name_length = 0;
  std::uint16_t extra_length = 0;

  bool Valid() const { return signature_ok && header_size != 0; }
  bool Encrypted() const { return (flags & 1) != 0; }
  bool IsFolder() const { return (attributes & 0x10) != 0; }
  std::int64_t NameOffset(std::int64_t pos) const { return pos + static_cast<std::int64_t>(kBhHeaderSize); }
  std::int64_t DataOffset(std::int64_t pos) const { return NameOffset(pos) + name_length + extra_length; }
  std::int64_t NextOffset(std::int64_t pos) const { return DataOffset(pos) + packed; }
};

// Parses the kBhHeaderSize bytes at `b`.
BhHeader ParseBhHeader(const std::uint8_t* b);

// The 37 fixed bytes for `h` (for tools and tests that build archives).
void WriteBhHeader(const BhHeader& h, std::uint8_t* b);

}  // namespace archive

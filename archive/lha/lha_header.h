// LHA/LZH entry headers of levels 0 to 3, with their extended headers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace archive {

struct LhaHeader {
  char method[6] = {};            // e.g. "-lh5-"
  int level = 0;
  std::uint32_t packed_size = 0;  // bytes of packed data (level 1: extended headers excluded)
  std::uint32_t unpacked_size = 0;
  std::uint32_t stamp = 0;        // DOS stamp (levels 0, 1) or Unix time (levels 2, 3)
  std::uint8_t attributes = 0;
  std::uint16_t crc = 0;          // CRC-16 of the unpacked data
  std::string name;               // folder (from a type-2 extended header, "\" separated) + name
  bool utf8_name = false;         // the name is read as UTF-8 (IsTodaysUtf8Name)
  std::uint64_t data_offset = 0;  // packed data, from the header's start
  std::uint64_t next_offset = 0;  // next header, from this header's start

  // "-lh0-" .. "-lh7-", "-lhd-": the method character; 0 for any other id.
  char MethodChar() const;
  bool IsDirectory() const { return MethodChar() == 'd'; }
};

enum class LhaHeaderResult {
  Ok,
  End,        // header size 0: the end of the archive (or nothing left)
  TooShort,   // fewer than 22 bytes
  Bad,        // sizes that do not fit, an unknown header level, no "-" around the method id
  BadCrc,     // a level-1 header that fails its sum, a level-2 header its CRC-16
};

// Reads up to `count` bytes at `offset` from the header's start; returns the
// number read.
using LhaReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* buffer,
                                            std::size_t count)>;

// The one reading of an LHA header: the listing walk and the reader both
// stop where it does not give Ok.
LhaHeaderResult ParseLhaHeader(const LhaReadAt& read, LhaHeader& header);

}  // namespace archive

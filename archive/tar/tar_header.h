// One 512-byte TAR header block: the fields the reader uses and the
// checksum rule that also ends the walk at the archive's zero blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

constexpr std::size_t kTarBlock = 512;

struct TarHeader {
  std::string name;        // up to the first zero byte of the 100-byte field
  bool utf8_name = false;  // the name is read as UTF-8 (IsTodaysUtf8Name)
  std::uint64_t size = 0;  // data bytes after the header
  std::int64_t mtime = 0;  // seconds since 1970-01-01 UTC
  char typeflag = 0;
  bool IsDirectory() const { return typeflag == '5'; }
  bool IsVolumeLabel() const { return typeflag == 'V'; }
  // A hard ('1') or symbolic ('2') link: written as a plain file.
  bool IsLink() const { return typeflag == '1' || typeflag == '2'; }
};

// An octal text field: only the digits 0 to 7 count, anything else is skipped.
std::uint64_t ParseTarOctal(const std::uint8_t* field, std::size_t length);

// The sum of all header bytes as unsigned values, with the 8 checksum bytes
// counted as spaces, equals the stored checksum.
bool TarChecksumMatches(const std::uint8_t* block);

// Fills `header` from a block whose checksum matches; false otherwise.
bool ParseTarHeader(const std::uint8_t* block, TarHeader& header);

// Offset of the next header after one at `offset` with `size` data bytes.
inline std::uint64_t NextTarHeader(std::uint64_t offset, std::uint64_t size) {
  return offset + kTarBlock + (size + kTarBlock - 1) / kTarBlock * kTarBlock;
}

}  // namespace archive

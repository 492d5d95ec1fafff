/*
 * Reads the fields of one TAR header block from fixed offsets, after its checksum has been
 * verified.
 */
#include "archive/tar/tar_header.h"

#include "archive/stored_name.h"

namespace archive {
namespace {
constexpr std::size_t kNameField = 100;
constexpr std::size_t kSizeOffset = 124;
constexpr std::size_t kMtimeOffset = 136;
constexpr std::size_t kChecksumOffset = 148;
constexpr std::size_t kChecksumLength = 8;
constexpr std::size_t kTypeOffset = 156;
}  // namespace

std::uint64_t ParseTarOctal(const std::uint8_t* field, std::size_t length) {
  std::uint64_t value = 0;
  // Each octal digit shifts the value three bits, so the field "0000644 " yields 420.
  for (std::size_t i = 0; i < length; ++i)
    if (field[i] >= '0' && field[i] <= '7') value = (value << 3) | (field[i] - '0');
  return value;
}

bool TarChecksumMatches(const std::uint8_t* block) {
  std::uint64_t sum = 0;
  // The checksum bytes count as eight spaces, 256 in all, so an all-zero block sums to 256 against
  // a stored 0 and fails.
  for (std::size_t i = 0; i < kTarBlock; ++i)
    sum += (i >= kChecksumOffset && i < kChecksumOffset + kChecksumLength) ? 32u : block[i];
  return sum == ParseTarOctal(block + kChecksumOffset, kChecksumLength);
}

bool ParseTarHeader(const std::uint8_t* block, TarHeader& header) {
  if (!TarChecksumMatches(block)) return false;
  // A name that fills all 100 bytes has no terminator and is taken whole.
  std::size_t n = 0;
  while (n < kNameField && block[n] != 0) ++n;
  header.name.assign(reinterpret_cast<const char*>(block), n);
  header.utf8_name = IsTodaysUtf8Name(header.name);
  header.size = ParseTarOctal(block + kSizeOffset, 12);
  header.mtime = static_cast<std::int64_t>(ParseTarOctal(block + kMtimeOffset, 12));
  header.typeflag = static_cast<char>(block[kTypeOffset]);
  return true;
}

}  // namespace archive

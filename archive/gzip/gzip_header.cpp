/*
 * Recognises compressed-file signatures from the first two bytes and parses a GZIP member header
 * in the order its fields lie: the 10 fixed bytes, then the extra field, name, comment and header
 * CRC, each only when its flag bit is set. The parse works on a buffer already in memory and
 * reports in size how many bytes the header took, so callers know where the DEFLATE data starts.
 */
#include "archive/gzip/gzip_header.h"

#include "archive/byte_io.h"
#include "archive/crc.h"
#include "archive/stored_name.h"

namespace archive {
namespace {
constexpr std::size_t kFixedSize = 10;
}  // namespace

GzipSignature ClassifyGzipSignature(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return GzipSignature::None;
  if (data[0] == 0x1F && (data[1] == 0x8B || data[1] == 0x9E)) return GzipSignature::Gzip;
  if (data[0] == 0x1F && data[1] == 0x9D) return GzipSignature::Compress;
  if ((data[0] == 0x1F && (data[1] == 0x1E || data[1] == 0xA0)) ||
      (data[0] == 0x25 && data[1] == 0x21))
    return GzipSignature::Other;
  return GzipSignature::None;
}

GzipHeaderResult ParseGzipHeader(const std::uint8_t* data, std::size_t size, GzipHeader& header) {
  if (ClassifyGzipSignature(data, size) != GzipSignature::Gzip) return GzipHeaderResult::NotGzip;
  if (size < kFixedSize) return GzipHeaderResult::Truncated;
  // Reset first because the name is built by appending, so a reused header would otherwise keep
  // the previous name; on a Truncated or BadCrc result the fields stay partly filled.
  header = GzipHeader{};
  header.method = data[2];
  header.flags = data[3];
  header.mtime = Get32(data + 4);
  header.extra_flags = data[8];
  header.os = data[9];
  std::size_t pos = kFixedSize;
  if (header.flags & kGzExtra) {
    // pos never exceeds size here (size is at least 10), so size - pos cannot wrap.
    if (size - pos < 2) return GzipHeaderResult::Truncated;
    std::size_t extra = Get16(data + pos);
    pos += 2;
    if (size - pos < extra) return GzipHeaderResult::Truncated;
    pos += extra;
  }
  auto skip_string = [&](std::string* keep) {
    while (pos < size && data[pos] != 0) {
      if (keep) keep->push_back(static_cast<char>(data[pos]));
      ++pos;
    }
    // Reaching the end of the buffer without a zero means the string was cut off.
    if (pos == size) return false;
    ++pos;  // the terminating zero
    return true;
  };
  if (header.flags & kGzName) {
    header.has_name = true;
    if (!skip_string(&header.name)) return GzipHeaderResult::Truncated;
  }
  if ((header.flags & kGzComment) && !skip_string(nullptr)) return GzipHeaderResult::Truncated;
  if (header.flags & kGzHeaderCrc) {
    // The low 16 bits of the CRC-32 of the header bytes before it.
    if (size - pos < 2) return GzipHeaderResult::Truncated;
    if ((Crc32Of(data, pos) & 0xFFFF) != Get16(data + pos)) return GzipHeaderResult::BadCrc;
    pos += 2;
  }
  header.utf8_name = IsTodaysUtf8Name(header.name);
  // E.g. flags 0x08 with the name "a.txt" and its zero: size is 10 + 6 = 16, the offset of the
  // DEFLATE data.
  header.size = pos;
  return GzipHeaderResult::Ok;
}

}  // namespace archive

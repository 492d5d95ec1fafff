// The GZIP member header (10 fixed bytes and the optional fields its flags
// announce) and the signatures the GZIP reader meets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

enum GzipFlag : std::uint8_t {
  kGzText = 0x01,
  kGzHeaderCrc = 0x02,
  kGzExtra = 0x04,
  kGzName = 0x08,
  kGzComment = 0x10,
  kGzEncrypted = 0x20,
};

enum class GzipSignature { None, Gzip, Compress, Other };

// 0x1F 0x8B and 0x1F 0x9E: GZIP; 0x1F 0x9D: compress; 0x1F 0x1E, 0x25 0x21 and
// 0x1F 0xA0: recognised, not decoded.
GzipSignature ClassifyGzipSignature(const std::uint8_t* data, std::size_t size);

constexpr std::size_t kGzipMaxHeader = 10 + 2 + 65535 + 2 * 65536 + 2;

struct GzipHeader {
  std::uint8_t method = 0;
  std::uint8_t flags = 0;
  std::uint32_t mtime = 0;  // seconds since 1970 UTC, 0 when unknown
  std::uint8_t extra_flags = 0;
  std::uint8_t os = 0;
  bool has_name = false;
  std::string name;       // the whole stored name
  bool utf8_name = false; // the name is read as UTF-8 (IsTodaysUtf8Name)
  std::size_t size = 0;   // bytes of the whole header, optional fields included
};

enum class GzipHeaderResult { Ok, NotGzip, Truncated, BadCrc };

// The one reading of a GZIP member header at `data`, for the listing walk,
// the reader and the members after the first. The extra field and the
// comment are stepped over; a header CRC (flag 0x02) is checked (BadCrc).
// The longest header there can be is kGzipMaxHeader bytes.
GzipHeaderResult ParseGzipHeader(const std::uint8_t* data, std::size_t size, GzipHeader& header);

}  // namespace archive

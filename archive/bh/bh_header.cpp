/*
 * Converts the fixed 37-byte BH entry header between its little-endian byte layout and the
 * BhHeader fields. ParseBhHeader reads each field with Get16 and Get32, and WriteBhHeader writes
 * the same offsets back with the local Put helpers, so parsing a written header gives back the
 * same fields.
 */
#include "archive/bh/bh_header.h"

#include <cstring>

#include "archive/arc_stream.h"

namespace archive {

namespace {

constexpr std::uint8_t kSignature[4] = {'B', 'H', 0x05, 0x07};

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

}  // namespace

BhHeader ParseBhHeader(const std::uint8_t* b) {
  BhHeader h;
  // Only the signature is compared here; the other fields are read even when it fails, and Valid()
  // decides.
  h.signature_ok = std::memcmp(b, kSignature, 4) == 0;
  h.header_size = Get16(b + 4);
  h.version = b[7];
  h.version_needed = b[8];
  h.flags = b[9];
  h.method = b[10];
  h.dos_stamp = Get32(b + 11);
  h.packed = Get32(b + 15);
  h.unpacked = Get32(b + 19);
  h.crc = Get32(b + 23);
  h.attributes = Get32(b + 27);
  h.name_length = Get16(b + 33);
  h.extra_length = Get16(b + 35);
  return h;
}

void WriteBhHeader(const BhHeader& h, std::uint8_t* b) {
  // Zeroing first leaves bytes 6, 31 and 32 as 0, since no field covers them; ParseBhHeader
  // ignores them.
  std::memset(b, 0, kBhHeaderSize);
  std::memcpy(b, kSignature, 4);
  Put16(b + 4, h.header_size);
  b[7] = h.version;
  b[8] = h.version_needed;
  b[9] = h.flags;
  b[10] = h.method;
  Put32(b + 11, h.dos_stamp);
  Put32(b + 15, h.packed);
  Put32(b + 19, h.unpacked);
  Put32(b + 23, h.crc);
  Put32(b + 27, h.attributes);
  Put16(b + 33, h.name_length);
  Put16(b + 35, h.extra_length);
}

}  // namespace archive

/*
 * Decodes the fixed byte layout of a ZOO archive header and of one directory entry into plain
 * values.
 */
#include "archive/zoo/zoo_header.h"

#include <cstring>

#include "archive/arc_stream.h"

namespace archive {

bool ParseZooArchiveHeader(const std::uint8_t* b, std::uint32_t& first_entry) {
  first_entry = Get32(b + 24);
  // The value at 28 must be the 32-bit negation of the one at 24, so their sum wraps to zero; for
  // example, 42 and 0xFFFFFFD6 pass.
  return first_entry + Get32(b + 28) == 0;
}

ZooEntry ParseZooEntry(const std::uint8_t* b) {
  ZooEntry e;
  e.tag_ok = Get32(b) == kZooTag;
  e.type = b[4];
  e.method = b[5];
  e.next = Get32(b + 6);
  e.data_offset = Get32(b + 10);
  e.dos_stamp = (static_cast<std::uint32_t>(Get16(b + 14)) << 16) | Get16(b + 16);
  e.crc = Get16(b + 18);
  e.unpacked = Get32(b + 20);
  e.packed = Get32(b + 24);
  e.version_made = b[28];
  e.version_needed = b[29];
  e.deleted = b[30] != 0;
  const char* name = reinterpret_cast<const char*>(b + 38);
  // strnlen stops at 13 bytes, so a name field with no zero byte still yields at most 13
  // characters.
  e.name.assign(name, strnlen(name, 13));
  return e;
}

}  // namespace archive

// Inflates the DEFLATE data of one GZIP member and of every member that
// follows it, into one output.
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

struct GzipMembersResult {
  DecodeStatus status = DecodeStatus::Ok;
  bool crc_ok = true;  // every member's stored CRC-32 and size agree with its data
  int members = 0;     // members decoded to their end
};

// `in` starts at the DEFLATE data of the first member (its header already
// read). After each member's 8-byte trailer, a further member (a full header
// with its optional fields) is decoded into the same output; anything else
// after a trailer ends the file. Damaged DEFLATE data gives DataError and a
// stream that ends early UnexpectedEnd; what was inflated stays written.
GzipMembersResult InflateGzipMembers(ByteSource& in, ByteSink& out);

}  // namespace archive

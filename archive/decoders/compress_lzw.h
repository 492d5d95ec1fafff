// The LZW coding of the Unix compress program (".Z" files).
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

struct CompressHeader {
  int max_bits = 0;         // low five bits of the flag byte
  bool block_mode = false;  // flag bit 0x80: code 256 clears the table
  bool reserved_bits = false;  // flag bits 0x60 set (the program refuses these)
};

// Reads the 3-byte header (0x1F 0x9D, flags). False when it is not there.
bool ParseCompressHeader(const std::uint8_t* data, std::size_t size, CompressHeader& header);

// Decodes the code stream that follows the header, to its end. Codes grow
// from 9 bits to `max_bits` (at most 16) and are read in groups of eight, as
// the program writes them. Damaged data (a code beyond the next free one, a
// first code above 255, max_bits above 16) gives DataError after the bytes
// decoded so far have been written. A partial last code is ignored.
DecodeStatus DecodeCompressLzw(ByteSource& in, ByteSink& out, const CompressHeader& header);

}  // namespace archive

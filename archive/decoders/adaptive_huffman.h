// The adaptive-Huffman LZ coding of LHA's -lh1- method (the LZHUF coding):
// a 4 KB ring, 314 symbols (256 literals, match lengths 3 to 60) whose code
// adapts after every symbol, and 12-bit positions whose upper 6 bits come
// from a fixed code.
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

// Decodes until `unpacked_size` bytes have been written. Positions are masked
// to the ring, so no input reaches outside it; a symbol that needs bits past
// the end of the input gives UnexpectedEnd and is not written (what was
// decoded before it is).
DecodeStatus DecodeAdaptiveHuffman(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size);

}  // namespace archive

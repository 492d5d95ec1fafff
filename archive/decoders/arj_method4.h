// ARJ's method 4 ("fastest"): LZ77 over a 32 KB ring with fixed
// variable-length codes for lengths and distances, bits most significant
// first.
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

// Decodes until `unpacked_size` bytes have been written. Distances are below
// 16 KB by construction and the ring is masked, so nothing reaches outside
// it; a match before the first byte produced reads zeros. A code that needs
// bits past the end of the input gives UnexpectedEnd and is not written.
DecodeStatus DecodeArjMethod4(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size);

}  // namespace archive

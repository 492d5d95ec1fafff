// The LZ77-plus-static-Huffman coding of LHA's -lh4- to -lh7- methods, which
// ARJ (methods 1 to 3), BH and ZOO use with their own parameters.
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

struct StaticHuffmanParams {
  int dict_bits;      // 12 (-lh4-), 13 (-lh5-, ZOO, BH), 15 (-lh6-, BH), 16 (-lh7-, ARJ)
  int position_bits;  // width of the position-table count: 4 or 5
};

// The parameters of the formats that use this coding.
constexpr StaticHuffmanParams kLh4Params{12, 4};
constexpr StaticHuffmanParams kLh5Params{13, 4};
constexpr StaticHuffmanParams kLh6Params{15, 5};
constexpr StaticHuffmanParams kLh7Params{16, 5};
constexpr StaticHuffmanParams kArjParams{16, 5};

// Decodes until `unpacked_size` bytes have been written to `out`. `in` should
// end where the packed data ends (deciphering, if any, happens in `in`).
// Damaged data: a code table that is not a complete prefix code, a table
// count above its limit or a run of zero lengths past it give DataError; a
// symbol that needs bits past the end of the input gives UnexpectedEnd and
// is not written (valid streams never do that). Matches never reach outside the 64 KB ring (distances are
// below 2^dict_bits by construction); a match reaching back before the first
// byte produced reads the ring's initial spaces. Bytes already decoded are
// written before any error is returned.
DecodeStatus DecodeStaticHuffman(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size,
                                 const StaticHuffmanParams& params);

}  // namespace archive

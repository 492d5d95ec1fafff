// The three older PKWARE methods of ZIP: shrinking (method 1), reducing
// (methods 2 to 5) and imploding (method 6). Each reads its bits least
// significant first and stops after `unpacked` bytes or at the end of the
// input. Hostile input is fine: tables are bounds-checked, a stream that ends
// early gives UnexpectedEnd after what was decoded has been written.
#pragma once

#include <cstdint>

#include "archive/byte_io.h"

namespace archive {

// Dynamic LZW, 9 to 13 bit codes with partial clearing. DataError for a bad
// control code or first code, StackOverflow for a string longer than the table.
DecodeStatus Unshrink(ByteSource& in, ByteSink& out, std::uint64_t unpacked);

// Follower sets and the DLE expansion of `factor` 1 to 4 (method - 1).
DecodeStatus Unreduce(ByteSource& in, ByteSink& out, std::uint64_t unpacked, int factor);

// Shannon-Fano trees over a 4 KB or (`large_window`) 8 KB window, with a
// literal tree when `literal_tree`. DataError for a tree that does not decode
// (an ambiguous or incomplete code set).
DecodeStatus Explode(ByteSource& in, ByteSink& out, std::uint64_t unpacked, bool large_window,
                     bool literal_tree);

}  // namespace archive

// The checks some formats keep over their own headers. A listing walk ends at
// a header that fails its check, as the format's own lister stops there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// ARJ: the CRC-32 stored after the basic header, over its `size` bytes (from
// the first-header-size byte on).
bool ArjBasicHeaderCrcOk(const std::uint8_t* basic, std::size_t size, std::uint32_t stored);

// LHA level 1: the byte at offset 1 is the sum (modulo 256) of the base
// header's bytes from offset 2 to its end (`header` holds the whole base
// header, its size byte + 2 bytes long).
bool LhaLevel1SumOk(const std::uint8_t* header, std::size_t size);

// LHA level 2: the CRC-16 of a common extended header (type 0) over the whole
// header, taken with that CRC's two bytes as zeros. `header` holds the header
// (its 16-bit total length long). A header without one passes.
bool LhaLevel2CrcOk(const std::uint8_t* header, std::size_t size);

}  // namespace archive

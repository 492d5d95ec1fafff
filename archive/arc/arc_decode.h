// Decoding of one ARC entry's data by its method, and ARC's password
// garbling (each packed byte XORed with the next password byte, the password
// starting afresh at every entry's data).
#pragma once

#include <cstdint>
#include <string>

#include "archive/arc_stream.h"
#include "archive/byte_io.h"

namespace archive {

struct ArcHeader;

// Methods 3 to 9 (stored data is copied by the reader). BadParameter: a
// method-8 stream without its code-width byte of 12.
DecodeStatus DecodeArcMethod(std::uint8_t method, ByteSource& in, ByteSink& out);

// XORs `size` bytes with the password, going on from `position` (the count of
// data bytes of the entry already passed).
void UngarbleArc(const std::string& password, std::uint64_t position, std::uint8_t* data, std::size_t size);

// Decodes the entry whose data starts at `data_offset` with `password` (empty:
// none) into nothing but a CRC-16, and tells whether it matches the stored one.
bool ArcPasswordFits(TFileStream32& in, std::int64_t data_offset, const ArcHeader& h, const std::string& password);

}  // namespace archive

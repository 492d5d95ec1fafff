// ZOO's own LZW method (method 1): codes of 9 to 13 bits, least-significant
// bit first, 256 clears the table, 257 ends the data.
#pragma once

#include "archive/byte_io.h"

namespace archive {

// Decodes up to the end code. Damaged data (a first code after a clear that
// is not a character) gives DataError, data without its end code
// UnexpectedEnd; bytes decoded before either are written.
DecodeStatus DecodeZooLzw(ByteSource& in, ByteSink& out);

}  // namespace archive

// Raw DEFLATE (RFC 1951, no zlib header, 32 KB window) through zlib's inflate.
#pragma once

#include "archive/byte_io.h"

namespace archive {

// Inflates one DEFLATE stream from `in` into `out`, in output blocks of at
// most 65536 bytes. Ok at the end of the stream; DataError on damaged data;
// UnexpectedEnd when the input ends first; WriteError when the sink refuses.
DecodeStatus InflateRaw(ByteSource& in, ByteSink& out);

}  // namespace archive

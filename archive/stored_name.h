// How a stored name's bytes are read when the format has no flag for it.
#pragma once

#include <string>

namespace archive {

// Names from today's tools are UTF-8 without saying so (GNU tar, gzip and
// lha in a UTF-8 locale, zip without its UTF-8 flag). A name up to its first
// zero byte that is well-formed UTF-8, holds multi-byte sequences and
// decodes only to characters of the ANSI code page (Windows-1251) is taken
// as UTF-8; anything else is read as OEM bytes, as the formats define (OEM
// words that happen to be well-formed UTF-8 decode to far-away scripts).
// The one rule for ZIP, TAR, GZIP and LHA names.
bool IsTodaysUtf8Name(const std::string& stored);

}  // namespace archive

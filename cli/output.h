// Where a run's texts go. The bytes are UTF-8 (paths as they are, texts
// through ToOutput). POSIX hosts write them unchanged. A Windows console is
// written through its wide API, so it shows every name exactly whatever its
// own code page; a Windows file or pipe gets Windows-1251 bytes, as the
// programs' own files and older runs have them, with '?' for each letter
// Windows-1251 lacks.
#pragma once

#include <cstdio>
#include <string_view>

namespace cli {

void Write(std::FILE* stream, std::string_view bytes);

// printf-style, through Write.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Print(std::FILE* stream, const char* format, ...);

}  // namespace cli

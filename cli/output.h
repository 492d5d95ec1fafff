// Where a run's texts go. The bytes are what ToOutput gives (UTF-8 on POSIX,
// the ANSI code page on Windows). A Windows console is written through its
// wide API, so it shows the letters whatever its own code page (an OEM 866
// console would otherwise show Windows-1251 bytes as other letters); files
// and pipes get the bytes unchanged.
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

// Texts at the command line's edge: the system works in Windows-1251; a POSIX
// terminal speaks UTF-8, a Windows console the ANSI code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "text/cp1251_utf8.h"

namespace cli {

inline std::string FromArg(std::string_view arg) {
#ifdef _WIN32
  return std::string(arg);
#else
  return text::Utf8ToCp1251(arg);
#endif
}

// Paths stay in the platform's own form; only texts are converted.
inline std::string ToOutput(std::string_view cp1251) {
#ifdef _WIN32
  return std::string(cp1251);
#else
  return text::Cp1251ToUtf8(cp1251);
#endif
}

inline void PrintLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace cli

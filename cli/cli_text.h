// Texts at the command line's edge: the system works in Windows-1251; a POSIX
// terminal speaks UTF-8; on Windows the bytes stay in the ANSI code page and
// Write (output.h) puts them into a console as the console shows them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/output.h"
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

// The counters line of a search, under the names the status bar's hints give
// the counters (Windows-1251, like the rest of a run's output).
inline std::string CountersLine(long long found, long long seen, long long examined, long long extracted) {
  return text::Utf8ToCp1251("Найдено файлов: ") + std::to_string(found) +
         text::Utf8ToCp1251(", всего файлов: ") + std::to_string(seen) +
         text::Utf8ToCp1251(", проверено файлов: ") + std::to_string(examined) +
         text::Utf8ToCp1251(", файлов в архивах: ") + std::to_string(extracted);
}

inline void PrintLine(std::string_view line) {
  Write(stdout, std::string(line) + "\n");
}

}  // namespace cli

// Texts at the command line's edge: the system works in Windows-1251, the
// command line (os::CommandLineArguments) and a run's output in UTF-8, like
// paths; Write (output.h) gives a Windows console and a Windows pipe what
// each takes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "text/cp1251_utf8.h"

namespace cli {

// Paths are output as they are (UTF-8); only texts are converted.
inline std::string ToOutput(std::string_view cp1251) { return text::Cp1251ToUtf8(cp1251); }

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

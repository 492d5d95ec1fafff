#include "cli/output.h"

#include <cstdarg>
#include <string>

namespace cli {

// Formats in two passes. The first vsnprintf only measures, so the second needs its own copy of
// the arguments, because a va_list cannot be reused once a call has consumed it.
void Print(std::FILE* stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // Empty output or a format error (a negative size) writes nothing.
  if (size > 0) {
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
    Write(stream, text);
  }
  va_end(again);
}

}  // namespace cli

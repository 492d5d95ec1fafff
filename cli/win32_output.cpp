#include <windows.h>

#include <io.h>

#include <string>

#include "cli/output.h"
#include "os/win32_long_path.h"
#include "text/cp1251_utf8.h"

namespace cli {

namespace {

// The console behind `stream`, or nullptr for a file, a pipe or nothing.
HANDLE ConsoleOf(std::FILE* stream) {
  const intptr_t os_handle = ::_get_osfhandle(::_fileno(stream));
  if (os_handle == -1) return nullptr;
  HANDLE h = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  return ::GetConsoleMode(h, &mode) ? h : nullptr;
}

}  // namespace

void Write(std::FILE* stream, std::string_view bytes) {
  HANDLE console = ConsoleOf(stream);
  if (bytes.empty()) return;
  if (!console) {
    const std::string cp1251 = text::Utf8ToCp1251(bytes);
    std::fwrite(cp1251.data(), 1, cp1251.size(), stream);
    return;
  }
  // The output is UTF-8, names and all: as UTF-16 the way paths go.
  const std::wstring wide = os::PathToWide(bytes);
  std::fflush(stream);  // anything the C library still holds goes first
  DWORD written = 0;
  ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace cli

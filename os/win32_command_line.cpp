#include <windows.h>
#include <shellapi.h>

#include "os/command_line.h"
#include "os/win32_long_path.h"

namespace os {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (wide && count == argc) {
    for (int i = 0; i < count; ++i) args.push_back(PathFromWide(wide[i]));
  } else {
    // The two parsers disagree (or the system could not answer): argv as the
    // runtime gave it, in the ANSI code page.
    for (int i = 0; i < argc; ++i) {
      const std::string ansi = argv[i] ? argv[i] : "";
      const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
      std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
      if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
      args.push_back(PathFromWide(w));
    }
  }
  if (wide) ::LocalFree(wide);
  return args;
}

}  // namespace os

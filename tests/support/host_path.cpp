#include "tests/support/host_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "os/temp_folder.h"

namespace host_path {

#ifdef _WIN32
std::filesystem::path FromNarrow(const std::string& narrow) {
  if (narrow.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), n);
  return std::filesystem::path(wide);
}

std::string ToNarrow(const std::filesystem::path& path) {
  const std::wstring wide = path.wstring();
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n, nullptr,
                        nullptr);
  return narrow;
}
#else
std::filesystem::path FromNarrow(const std::string& narrow) { return std::filesystem::path(narrow); }
std::string ToNarrow(const std::filesystem::path& path) { return path.string(); }
#endif

std::filesystem::path TempBelow(const std::string& name) { return FromNarrow(os::TempFolder()) / name; }

}  // namespace host_path

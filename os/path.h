// Path conventions: Windows paths use '\', the POSIX backend uses '/' in the
// same places.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// Paths are UTF-8 bytes on every platform: the POSIX backend takes them so,
// and on Windows os/ turns them into UTF-16 for the wide API. Code that turns
// a path into text or wide characters asks text/path_text.h or
// os/win32_long_path.h, never this flag directly.
inline constexpr bool kPathsAreUtf8 = true;

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The longest paths this layer reaches again (to list, open and delete), in
// UTF-8 bytes: PATH_MAX less its terminator. On Windows the "\\?\" form
// reaches 32767 UTF-16 units, and a UTF-8 path never has fewer bytes than
// UTF-16 units, so everything within this limit is reached there too; the
// same limit keeps what a Windows run makes within what a host mapping
// Windows paths onto POSIX ones (Wine) can reach.
inline constexpr std::size_t kLongestPath = 4095;
inline constexpr std::size_t kLongestFolderPath = 4095;

inline bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// The folder part with its trailing separator ("" when there is none).
inline std::string FolderOf(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return std::string(path.substr(0, i));
  return {};
}

inline std::string NameOf(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return std::string(path.substr(i));
  return std::string(path);
}

inline std::string WithTrailingSeparator(std::string path) {
  if (path.empty() || !IsSeparator(path.back())) path += kPathSeparator;
  return path;
}

}  // namespace os

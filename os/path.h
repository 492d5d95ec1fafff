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

// The longest paths the search unpacks archives into and reaches again (to
// list, open and delete), in PathLength units. POSIX: PATH_MAX less its
// terminator. Windows: os/ reaches 32767 UTF-16 units through the "\\?\"
// form, but the unpacking keeps to the plain limits (MAX_PATH less its
// terminator; a folder leaves room for an 8.3 name in it), so every folder it
// makes can be opened by any other program the user runs on it too.
#ifdef _WIN32
inline constexpr std::size_t kLongestPath = 259;
inline constexpr std::size_t kLongestFolderPath = 247;
#else
inline constexpr std::size_t kLongestPath = 4095;
inline constexpr std::size_t kLongestFolderPath = 4095;
#endif

// A path's length as the platform counts it against the limits above: bytes
// on POSIX, UTF-16 units on Windows (one per UTF-8 sequence, two for one of
// four bytes).
inline std::size_t PathLength(std::string_view path) {
#ifdef _WIN32
  std::size_t units = 0;
  for (char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++units;
    if (b >= 0xF0) ++units;
  }
  return units;
#else
  return path.size();
#endif
}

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

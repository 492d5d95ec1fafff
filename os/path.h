// Path conventions: Windows paths use '\', the POSIX backend uses '/' in the
// same places.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// Whether paths are UTF-8 bytes. The POSIX backend always takes them so; on
// Windows they are ANSI-code-page bytes until os/ speaks only the wide API.
// Code that turns a path into text or wide characters asks text/path_text.h
// or os/win32_long_path.h, never this flag directly.
#ifdef _WIN32
inline constexpr bool kPathsAreUtf8 = false;
#else
inline constexpr bool kPathsAreUtf8 = true;
#endif

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The longest paths this layer reaches again (to list, open and delete), in
// bytes of the narrow form: on Windows what the ANSI calls take (MAX_PATH
// less its terminator; a folder leaves room for an 8.3 name in it), PATH_MAX
// less its terminator elsewhere.
#ifdef _WIN32
inline constexpr std::size_t kLongestPath = 259;
inline constexpr std::size_t kLongestFolderPath = 247;
#else
inline constexpr std::size_t kLongestPath = 4095;
inline constexpr std::size_t kLongestFolderPath = 4095;
#endif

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

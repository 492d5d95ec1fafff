// Path conventions: Windows paths use '\', the POSIX backend uses '/' in the
// same places.
#pragma once

#include <string>
#include <string_view>

namespace os {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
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

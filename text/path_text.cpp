/*
 * On hosts whose paths are UTF-8, converts between paths and Windows-1251 text. Elsewhere paths
 * already are that text, so each function passes it through unchanged.
 */
#include "text/path_text.h"

#include "os/path.h"
#include "text/cp1251_utf8.h"

namespace text {

std::string PathToText(std::string_view path) {
  if constexpr (os::kPathsAreUtf8) return Utf8ToCp1251(path);
  return std::string(path);
}

bool PathFitsText(std::string_view path) {
  if constexpr (os::kPathsAreUtf8) return IsCp1251Utf8(path);
  return true;
}

std::string PathFromText(std::string_view cp1251) {
  if constexpr (os::kPathsAreUtf8) return Cp1251ToUtf8(cp1251);
  return std::string(cp1251);
}

}  // namespace text

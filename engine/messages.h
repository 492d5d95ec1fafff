// Texts of the search engine, Windows-1251.
#pragma once

#include <string>

#include "text/cp1251_utf8.h"

namespace engine::msg {

inline const std::string& OpenForSearch() {
  static const std::string s = text::Utf8ToCp1251("Открытие для поиска:");
  return s;
}
inline const std::string& OpenRtf() {
  static const std::string s = text::Utf8ToCp1251("Открытие RTF-файла:");
  return s;
}

}  // namespace engine::msg

// Test sources are UTF-8; the system's texts are Windows-1251.
#pragma once

#include <string>

#include "text/cp1251_utf8.h"

inline std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }
inline std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Test sources are UTF-8; the system's texts are Windows-1251.
#pragma once

#include <string>

#include "text/cp1251_utf8.h"

inline std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }
inline std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// UTF-16LE bytes of a Windows-1251 text of ASCII and Russian letters.
inline std::string Utf16(const std::string& cp1251) {
  std::string out;
  for (char ch : cp1251) {
    unsigned c = static_cast<unsigned char>(ch);
    unsigned unit = c < 0x80 ? c : c >= 0xC0 ? 0x410 + (c - 0xC0) : c == 0xA8 ? 0x401 : c == 0xB8 ? 0x451 : '?';
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

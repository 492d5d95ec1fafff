#include "text/name_case.h"

#include <cstdint>

#include "text/cp1251_utf8.h"

namespace text {

namespace {

// Capitals at even code points, small letters at the odd one after.
bool EvenCapital(char32_t c) {
  return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
         (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
}

// Capitals at odd code points, small letters at the even one after.
bool OddCapital(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE);
}

}  // namespace

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1, not the sign ×
  if (c == 0x178) return 0xFF;                                // Ÿ
  if (EvenCapital(c)) return (c % 2 == 0) ? c + 1 : c;
  if (OddCapital(c)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ukrainian Є І Ї among them
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c == 0x4C0) return 0x4CF;                   // palochka
  return c;
}

std::u32string FoldedName(std::string_view utf8) {
  std::u32string out;
  FoldName(utf8, out);
  return out;
}

void FoldName(std::string_view utf8, std::u32string& out) {
  out.clear();
  out.reserve(utf8.size());
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x80) {
      out.push_back(FoldCase(b));
      len = 1;
      continue;
    }
    char32_t cp;
    // A byte that starts no character stands for itself, apart from every
    // letter (a lone low surrogate).
    out.push_back(NextUtf8(utf8, i, cp, len) ? FoldCase(cp) : 0xDC00 + b);
  }
}

}  // namespace text

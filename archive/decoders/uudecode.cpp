#include "archive/decoders/uudecode.h"

namespace archive {

namespace {
constexpr std::string_view kXx = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

UuAlphabet AlphabetFrom(std::string_view chars, char full_line) {
  UuAlphabet a;
  a.value.fill(-1);
  a.value[static_cast<std::uint8_t>(' ')] = 0;
  for (std::size_t i = 0; i < chars.size() && i < 64; ++i) a.value[static_cast<std::uint8_t>(chars[i])] = static_cast<std::int16_t>(i);
  a.full_line = full_line;
  return a;
}

UuAlphabet UuencodeAlphabet() {
  std::string chars(1, '`');
  for (char c = '!'; c <= '_'; ++c) chars.push_back(c);
  return AlphabetFrom(chars, 'M');
}

UuAlphabet XxencodeAlphabet() { return AlphabetFrom(kXx, 'h'); }

bool DecodeUuLine(const UuAlphabet& alphabet, std::string_view line, std::vector<std::uint8_t>& out) {
  if (line.empty()) return false;
  const int count = alphabet.value[static_cast<std::uint8_t>(line[0])];
  if (count < 0) return false;
  auto sextet = [&](std::size_t i) -> std::uint32_t {
    if (i >= line.size()) return 0;
    const int v = alphabet.value[static_cast<std::uint8_t>(line[i])];
    return v < 0 ? 0u : static_cast<std::uint32_t>(v);
  };
  int left = count;
  for (std::size_t i = 1; left > 0; i += 4) {
    const std::uint32_t group = (sextet(i) << 18) | (sextet(i + 1) << 12) | (sextet(i + 2) << 6) | sextet(i + 3);
    for (int k = 0; k < 3 && left > 0; ++k, --left) out.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
  }
  return true;
}

}  // namespace archive

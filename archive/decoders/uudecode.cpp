/*
 * Builds six-bit decoding tables for uuencoded and xxencoded lines and decodes single lines with
 * them. AlphabetFrom fills `value`, which is the position in the alphabet or -1 and is used for
 * the count character, and `bits`, the same with 0 for outsiders, used for data characters; both
 * fixed alphabets are built through it. DecodeUuLine appends to a vector, while UuLineDecoder
 * precomputes a 65536-entry table of twelve-bit pairs so each four-character group costs two
 * look-ups. Both decode whole groups in a fast loop, then finish the short or cut-off last group
 * with missing characters as zero.
 */
#include "archive/decoders/uudecode.h"

namespace archive {

namespace {
constexpr std::string_view kXx = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

UuAlphabet AlphabetFrom(std::string_view chars, char full_line) {
  UuAlphabet a;
  a.value.fill(-1);
  // The space is set before the table is applied, so a table that contains the space replaces this
  // 0.
  a.value[static_cast<std::uint8_t>(' ')] = 0;
  // A character given twice keeps its later position, and characters past the 64th are ignored.
  for (std::size_t i = 0; i < chars.size() && i < 64; ++i) a.value[static_cast<std::uint8_t>(chars[i])] = static_cast<std::int16_t>(i);
  for (std::size_t c = 0; c < 256; ++c) a.bits[c] = static_cast<std::uint8_t>(a.value[c] < 0 ? 0 : a.value[c]);
  a.full_line = full_line;
  return a;
}

UuAlphabet UuencodeAlphabet() {
  std::string chars(1, '`');
  // A backtick followed by '!' to '_' makes 1 + 63 = 64 characters, so '!' is 1 and 'M' is 45.
  for (char c = '!'; c <= '_'; ++c) chars.push_back(c);
  return AlphabetFrom(chars, 'M');
}

UuAlphabet XxencodeAlphabet() { return AlphabetFrom(kXx, 'h'); }

bool DecodeUuLine(const UuAlphabet& alphabet, std::string_view line, std::vector<std::uint8_t>& out) {
  if (line.empty()) return false;
  const int count = alphabet.value[static_cast<std::uint8_t>(line[0])];
  if (count < 0) return false;
  const char* chars = line.data();
  const std::size_t size = line.size();
  // Characters outside the alphabet, and those missing at the end, count as zero.
  auto present = [&](std::size_t i) -> std::uint32_t { return alphabet.bits[static_cast<std::uint8_t>(chars[i])]; };
  auto sextet = [&](std::size_t i) -> std::uint32_t { return i < size ? present(i) : 0u; };
  const std::size_t start = out.size();
  // The output grows by the count up front and is then written through a raw pointer; a count of 0
  // adds nothing and still returns true.
  out.resize(start + static_cast<std::size_t>(count));
  std::uint8_t* dst = out.data() + start;
  int left = count;
  std::size_t i = 1;
  // Whole groups present in the line: no end checks per character.
  for (; left >= 3 && i + 3 < size; i += 4, left -= 3) {
    const std::uint32_t group = (present(i) << 18) | (present(i + 1) << 12) | (present(i + 2) << 6) | present(i + 3);
    dst[0] = static_cast<std::uint8_t>(group >> 16);
    dst[1] = static_cast<std::uint8_t>(group >> 8);
    dst[2] = static_cast<std::uint8_t>(group);
    dst += 3;
  }
  // Writes only the `left` bytes still owed from each group; characters past the line's end read
  // as zero.
  for (; left > 0; i += 4) {
    const std::uint32_t group = (sextet(i) << 18) | (sextet(i + 1) << 12) | (sextet(i + 2) << 6) | sextet(i + 3);
    for (int k = 0; k < 3 && left > 0; ++k, --left) *dst++ = static_cast<std::uint8_t>(group >> (16 - 8 * k));
  }
  return true;
}

UuLineDecoder::UuLineDecoder(const UuAlphabet& alphabet) : alphabet_(alphabet), pairs_(1u << 16) {
  for (std::size_t second = 0; second < 256; ++second)
    for (std::size_t first = 0; first < 256; ++first)
      pairs_[first | second << 8] = static_cast<std::uint16_t>(alphabet_.bits[first] << 6 | alphabet_.bits[second]);
}

int UuLineDecoder::Decode(std::string_view line, std::uint8_t* dst) const {
  if (line.empty()) return -1;
  const int count = alphabet_.value[static_cast<std::uint8_t>(line[0])];
  if (count < 0) return -1;
  const std::uint8_t* c = reinterpret_cast<const std::uint8_t*>(line.data()) + 1;
  std::size_t avail = line.size() - 1;
  const std::uint16_t* pairs = pairs_.data();
  int left = count;
  // `avail` counts the characters after the count character, so each step needs four of them
  // present and three bytes still owed.
  for (; left >= 3 && avail >= 4; c += 4, avail -= 4, left -= 3, dst += 3) {
    const std::uint32_t group = static_cast<std::uint32_t>(pairs[c[0] | c[1] << 8]) << 12 | pairs[c[2] | c[3] << 8];
    dst[0] = static_cast<std::uint8_t>(group >> 16);
    dst[1] = static_cast<std::uint8_t>(group >> 8);
    dst[2] = static_cast<std::uint8_t>(group);
  }
  // The last short group, or groups cut off by the end of the line: missing
  // characters count as zero.
  for (std::size_t i = 0; left > 0; i += 4) {
    std::uint32_t group = 0;
    for (std::size_t k = i; k < i + 4; ++k) group = group << 6 | (k < avail ? alphabet_.bits[c[k]] : 0u);
    for (int k = 0; k < 3 && left > 0; ++k, --left) *dst++ = static_cast<std::uint8_t>(group >> (16 - 8 * k));
  }
  return count;
}

}  // namespace archive

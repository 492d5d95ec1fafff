// Line decoding of uuencoded and xxencoded text: each data line starts with a
// character giving its byte count, then groups of four characters carry three
// bytes (six bits each, the first character most significant).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct UuAlphabet {
  std::array<std::int16_t, 256> value{};  // -1 outside the alphabet
  std::array<std::uint8_t, 256> bits{};   // the six bits each character carries, 0 outside the alphabet
  char full_line = 'M';                   // the count character of a full (45-byte) line
};

// "`" (0) and "!" to "_" (1 to 63); the space decodes as 0 too.
UuAlphabet UuencodeAlphabet();
// "+-0-9A-Za-z", full lines start with "h".
UuAlphabet XxencodeAlphabet();
// The alphabet of the 64 characters given (a "table" or "charmap" header);
// the space decodes as 0 unless it is in the table.
UuAlphabet AlphabetFrom(std::string_view chars, char full_line);

// Appends the bytes of one data line. False (nothing written) when the line
// is empty or its first character is outside the alphabet. Characters
// missing at the end of a short line count as zero.
bool DecodeUuLine(const UuAlphabet& alphabet, std::string_view line, std::vector<std::uint8_t>& out);

// The same decoding for a long run of lines in one alphabet: a table gives
// the twelve bits of every pair of characters, so a group of four takes two
// look-ups, and the bytes go straight into the caller's buffer.
class UuLineDecoder {
 public:
  static constexpr std::size_t kMaxLineBytes = 63;  // the largest count a character gives

  explicit UuLineDecoder(const UuAlphabet& alphabet);
  // Decodes one data line into `dst`, which has room for kMaxLineBytes: the
  // number of bytes written, or -1 (nothing written) where DecodeUuLine
  // returns false.
  int Decode(std::string_view line, std::uint8_t* dst) const;

 private:
  UuAlphabet alphabet_;
  std::vector<std::uint16_t> pairs_;  // [first | second << 8]: first's six bits, then second's
};

}  // namespace archive

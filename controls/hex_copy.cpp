/*
 * Turns viewed bytes into the characters of the hex view's character column and into clipboard
 * text, both as Windows-1251 bytes. CharOfByte decides one cell from a byte and the byte after it.
 * CopyAsText applies the same rules to a whole range, and CopyAsHex gives the plain digits.
 */
#include "controls/hex_copy.h"

#include "text/codepages.h"
#include "text/cp1251_utf8.h"

namespace controls {

namespace {

// These are the low bytes of UTF-16LE code units 0401 and 040A..0451 hex; only these are looked up
// in UnicodeToAnsiTable.
bool IsCyrillicLow(std::uint8_t b) { return b == 0x01 || (b >= 0x0A && b <= 0x51); }

// Only the first byte of a pair becomes a letter. Bytes 10 04 (U+0410) give
// UnicodeToAnsiTable[0x10] for the first cell, while the 04 stays as it is and then shows as '.'
// in CharOfByte.
std::uint8_t UnicodeCell(std::uint8_t byte, std::optional<std::uint8_t> next) {
  if (next && *next == 0x04 && IsCyrillicLow(byte)) return text::UnicodeToAnsiTable[byte];
  return byte;
}

// In the UTF-8 view: the letter a two-byte sequence starts, when
// Windows-1251 holds it; ASCII as it is; any other byte a ".".
std::uint8_t Utf8Cell(std::uint8_t byte, std::optional<std::uint8_t> next) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC2 && byte <= 0xDF && next && (*next & 0xC0) == 0x80) {
    const char pair[2] = {static_cast<char>(byte), static_cast<char>(*next)};
    const std::string_view utf8(pair, 2);
    // The two-byte sequence recodes to a single Windows-1251 byte, which fills this cell; the
    // continuation byte's own cell falls through to '.'.
    if (text::IsCp1251Utf8(utf8)) return static_cast<std::uint8_t>(text::Utf8ToCp1251(utf8)[0]);
  }
  return '.';
}

}  // namespace

char CharOfByte(std::uint8_t byte, std::optional<std::uint8_t> next, ViewCodePage page) {
  std::uint8_t c = byte;
  if (page == ViewCodePage::Unicode) {
    c = UnicodeCell(byte, next);
  } else if (page == ViewCodePage::Utf8) {
    c = Utf8Cell(byte, next);
  } else if (auto recoded = RecodedPage(page); recoded && byte >= 0x80) {
    c = text::FromEncodingTable(*recoded)[byte - 0x80];
  }
  // Control bytes, including any a table produced, show as '.'.
  return static_cast<char>(c < 0x20 ? '.' : c);
}

std::string CopyAsHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::string CopyAsText(std::string_view bytes, ViewCodePage page) {
  std::string out(bytes);
  if (page == ViewCodePage::Unicode) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      std::optional<std::uint8_t> next;
      if (i + 1 < bytes.size()) next = static_cast<std::uint8_t>(bytes[i + 1]);
      const std::uint8_t c = UnicodeCell(static_cast<std::uint8_t>(bytes[i]), next);
      out[i] = static_cast<char>(c < 0x20 ? '.' : c);
    }
    return out;
  }
  for (char& ch : out) {
    const auto c = static_cast<std::uint8_t>(ch);
    // TAB, LF and CR are kept so copied text keeps its lines; other control bytes become blanks.
    if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) ch = ' ';
  }
  // The blanking runs first and touches only bytes below 20 hex, which are never part of a
  // multi-byte UTF-8 sequence, so the decoding sees the same letters.
  if (page == ViewCodePage::Utf8) return text::Utf8ToCp1251(out);
  if (auto recoded = RecodedPage(page)) return text::Recode(out, text::FromEncodingTable(*recoded));
  return out;
}

}  // namespace controls

/*
 * Builds the CRC-32 and CRC-16 lookup tables at compile time and keeps both checksums in registers
 * without the final complement. CRC-32 updates go through zlib, complemented on the way in and out
 * to match its finished-value interface. CRC-16 updates fold eight bytes per step with sliced
 * tables and finish the tail byte by byte. The exported tables are filled from the constexpr
 * arrays by macro expansion, and CrcMatches accepts either form of a stored value.
 */
#include "archive/crc.h"

#include <zlib.h>

#include <array>

namespace archive {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Reflected bitwise division: each of the eight steps shifts right and XORs in the polynomial
    // when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
    t[i] = static_cast<std::uint16_t>(c);
  }
  return t;
}

constexpr auto kCrc32Array = MakeCrc32Table();
constexpr auto kCrc16Array = MakeCrc16Table();

// Slice k holds the register change of a byte followed by k zero bytes, so
// eight bytes are folded in with eight independent look-ups.
constexpr int kCrc16Slices = 8;
using Crc16Slices = std::array<std::array<std::uint16_t, 256>, kCrc16Slices>;
constexpr Crc16Slices MakeCrc16Slices() {
  Crc16Slices t{};
  t[0] = kCrc16Array;
  // Slice k is slice k-1 pushed through one more zero byte: its low byte is looked up in the base
  // table and XORed with the rest shifted down.
  for (int k = 1; k < kCrc16Slices; ++k)
    for (std::size_t b = 0; b < 256; ++b)
      t[k][b] = static_cast<std::uint16_t>((t[k - 1][b] >> 8) ^ kCrc16Array[t[k - 1][b] & 0xFF]);
  return t;
}
constexpr Crc16Slices kCrc16Sliced = MakeCrc16Slices();

std::uint16_t UpdateCrc16Bytewise(std::uint16_t reg, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    reg = static_cast<std::uint16_t>(kCrc16Array[(reg ^ data[i]) & 0xFF] ^ (reg >> 8));
  return reg;
}

}  // namespace

// R64 expands to 64 entries, so the four calls give all 256; R is then redefined so the same R8
// and R64 macros fill kCrc16Table from kCrc16Array.
const std::uint32_t kCrc32Table[256] = {
#define R(i) kCrc32Array[i]
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i) R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0), R64(64), R64(128), R64(192)
#undef R
#define R(i) kCrc16Array[i]
};
const std::uint16_t kCrc16Table[256] = {R64(0), R64(64), R64(128), R64(192)};
#undef R
#undef R8
#undef R64

std::uint32_t UpdateCrc32(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
  // zlib's CRC-32 is the same polynomial, computed several bytes at a time; it
  // works on finished values, hence the complements.
  while (size > 0) {
    // zlib takes the length as uInt, so large buffers are passed in chunks of at most 2^30 bytes.
    uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
    // The start register 0xFFFFFFFF enters zlib as 0, which is its own start value; the finished
    // CRC it returns is complemented back into a register.
    reg = ~static_cast<std::uint32_t>(::crc32(~reg & 0xFFFFFFFFu, data, chunk));
    data += chunk;
    size -= chunk;
  }
  return reg;
}

std::uint16_t UpdateCrc16(std::uint16_t reg, const std::uint8_t* data, std::size_t size) {
  const auto& t = kCrc16Sliced;
  while (size >= kCrc16Slices) {
    // Only the first two bytes mix with the 16-bit register. Byte i of the group has 7-i bytes
    // after it, so it goes through slice 7-i.
    const std::uint32_t low = (reg ^ data[0]) & 0xFF;
    const std::uint32_t high = ((reg >> 8) ^ data[1]) & 0xFF;
    reg = static_cast<std::uint16_t>(t[7][low] ^ t[6][high] ^ t[5][data[2]] ^ t[4][data[3]] ^
                                     t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^
                                     t[0][data[7]]);
    data += kCrc16Slices;
    size -= kCrc16Slices;
  }
  return UpdateCrc16Bytewise(reg, data, size);
}

std::uint32_t Crc32Of(const void* data, std::size_t size) {
  // The complement turns the register into the stored CRC-32; CRC-16/ARC has no final complement,
  // so Crc16Of returns the register as it is.
  return ~UpdateCrc32(kCrc32Start, static_cast<const std::uint8_t*>(data), size);
}

std::uint16_t Crc16Of(const void* data, std::size_t size) {
  return UpdateCrc16(kCrc16Start, static_cast<const std::uint8_t*>(data), size);
}

bool CrcMatches(int width, std::uint32_t stored, std::uint32_t reg) {
  if (width == 16) {
    std::uint16_t s = static_cast<std::uint16_t>(stored), r = static_cast<std::uint16_t>(reg);
    // In 16-bit width only the low halves are compared, and either form matches: stored 0x1234
    // matches register 0x1234 or 0xEDCB.
    return s == r || s == static_cast<std::uint16_t>(~r);
  }
  return stored == reg || stored == ~reg;
}

}  // namespace archive

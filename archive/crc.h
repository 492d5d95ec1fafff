// The two checksums of the archive formats. Registers hold the value without
// the final complement (CRC-32 starts from 0xFFFFFFFF), so a stored checksum is
// compared with the register and with its complement (see CrcMatches).
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// CRC-32/ISO-HDLC: reflected polynomial 0xEDB88320.
extern const std::uint32_t kCrc32Table[256];
// CRC-16/ARC: reflected polynomial 0xA001 (table 0x0000, 0xC0C1, 0xC181, 0x0140, ...).
extern const std::uint16_t kCrc16Table[256];

constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;
constexpr std::uint16_t kCrc16Start = 0;

std::uint32_t UpdateCrc32(std::uint32_t reg, const std::uint8_t* data, std::size_t size);
// Eight bytes a step through sliced tables.
std::uint16_t UpdateCrc16(std::uint16_t reg, const std::uint8_t* data, std::size_t size);
inline std::uint32_t Crc32Step(std::uint32_t reg, std::uint8_t byte) {
  return kCrc32Table[(reg ^ byte) & 0xFF] ^ (reg >> 8);
}

// Finished CRC-32 of a buffer (as zip, gzip and arj store it).
std::uint32_t Crc32Of(const void* data, std::size_t size);
// CRC-16/ARC of a buffer (as lha, arc and zoo store it).
std::uint16_t Crc16Of(const void* data, std::size_t size);

// The check of the engine: the stored value equals the register or its
// complement, in the given width (16 or 32 bits).
bool CrcMatches(int width, std::uint32_t stored, std::uint32_t reg);

}  // namespace archive

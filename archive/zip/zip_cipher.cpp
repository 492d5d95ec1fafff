/*
 * Keeps the ZIP cipher's three key words. StreamByte derives each keystream byte from the low half
 * of k2_. Update feeds the plain byte through k0_ (a CRC-32 step), k1_ (a linear congruential step
 * on k0_'s low byte) and k2_ (a CRC-32 step on k1_'s top byte). Decrypt and Encrypt both update
 * with the plain byte, so from equal keys each undoes the other.
 */
#include "archive/zip/zip_cipher.h"

#include "archive/crc.h"

namespace archive {

namespace {

constexpr std::uint32_t Rotate16(std::uint32_t v) { return (v << 16) | (v >> 16); }

// The fixed key words of the header-enciphered variant: the cipher's initial
// keys with their halves swapped.
constexpr std::uint32_t kHeaderKey0 = Rotate16(0x12345678u);
constexpr std::uint32_t kHeaderKey1 = Rotate16(0x23456789u);
constexpr std::uint32_t kHeaderKey2 = Rotate16(0x34567890u);

}  // namespace

void ZipCipher::InitKeys(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2) {
  k0_ = k0;
  k1_ = k1;
  k2_ = k2;
}

void ZipCipher::InitPassword(const std::string& password) {
  InitKeys(0x12345678u, 0x23456789u, 0x34567890u);
  for (char c : password) Update(static_cast<std::uint8_t>(c));
}

std::uint8_t ZipCipher::StreamByte() const {
  // Setting bit 1 keeps k nonzero: when k2_'s low half is 0, k is 2 and the byte is (2 * 3) >> 8 =
  // 0.
  std::uint32_t k = (k2_ & 0xFFFF) | 2;
  return static_cast<std::uint8_t>((k * (k ^ 1)) >> 8);
}

void ZipCipher::Update(std::uint8_t plain) {
  k0_ = Crc32Step(k0_, plain);
  k1_ = (k1_ + (k0_ & 0xFF)) * 134775813u + 1;
  k2_ = Crc32Step(k2_, static_cast<std::uint8_t>(k1_ >> 24));
}

void ZipCipher::Decrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t plain = data[i] ^ StreamByte();
    Update(plain);
    data[i] = plain;
  }
}

void ZipCipher::Encrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t plain = data[i];
    data[i] = plain ^ StreamByte();
    Update(plain);
  }
}

bool ZipCipher::CheckHeader(std::uint8_t header[12], std::uint8_t check) {
  Decrypt(header, 12);
  return header[11] == check;
}

void DecipherZipHeader(std::uint8_t* data, std::size_t size) {
  ZipCipher c;
  // Each call starts a new cipher from the fixed words, so separate headers share no key state.
  c.InitKeys(kHeaderKey0, kHeaderKey1, kHeaderKey2);
  c.Decrypt(data, size);
}

void EncipherZipHeader(std::uint8_t* data, std::size_t size) {
  ZipCipher c;
  c.InitKeys(kHeaderKey0, kHeaderKey1, kHeaderKey2);
  c.Encrypt(data, size);
}

}  // namespace archive

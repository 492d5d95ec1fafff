// The traditional PKWARE stream cipher of ZIP (also used by BH, JAR and the
// header-enciphered ZIP variant).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

class ZipCipher {
 public:
  // Keys from the three standard initial values updated with the password.
  void InitPassword(const std::string& password);
  // Keys set directly (the header-enciphered variant starts from fixed words).
  void InitKeys(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2);

  void Decrypt(std::uint8_t* data, std::size_t size);
  void Encrypt(std::uint8_t* data, std::size_t size);

  // Deciphers the 12-byte encryption header of an entry and tells whether its
  // last byte equals `check` (the high byte of the CRC, or of the DOS time).
  bool CheckHeader(std::uint8_t header[12], std::uint8_t check);

 private:
  std::uint8_t StreamByte() const;
  void Update(std::uint8_t plain);

  std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

// Deciphers one header of the header-enciphered ZIP variant in place: the
// cipher starts afresh from the fixed key words for every call.
void DecipherZipHeader(std::uint8_t* data, std::size_t size);
// The inverse, for tests and tools that build such archives.
void EncipherZipHeader(std::uint8_t* data, std::size_t size);

}  // namespace archive

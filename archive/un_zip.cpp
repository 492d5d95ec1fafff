/*
 * Gives the ZIP reader its password check, and the ZIP and JAR readers their entry attributes.
 */
#include "archive/un_zip.h"

namespace archive {

TUnZip::TUnZip() = default;

void TUnZip::ExtractEntries(TFileStream32&) {}

// The 12-byte header is checked on a local copy, leaving the caller's bytes as given; decrypting_
// is set only on a match.
bool TUnZip::VerifyPassword(const std::uint8_t* header, std::size_t size) {
  if (size < 12) return false;
  std::uint8_t copy[12];
  for (int i = 0; i < 12; ++i) copy[i] = header[i];
  cipher_.InitPassword(Password);
  if (!cipher_.CheckHeader(copy, check_byte_)) return false;
  decrypting_ = true;
  return true;
}

std::uint32_t TUnZip::EntryAttributes(const std::string&, std::uint32_t external) const {
  return external & 0xFF;
}

std::uint32_t TUnJar::EntryAttributes(const std::string& name, std::uint32_t) const {
  // A JAR entry is a folder (0x10) when its name is empty or ends in a separator.
  return (name.empty() || name.back() == '/' || name.back() == '\\') ? 0x10u : 0x20u;
}

}  // namespace archive

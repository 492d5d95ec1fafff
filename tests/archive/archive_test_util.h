// Helpers of the archive-engine tests: fixture paths, scratch folders, file
// contents, and a small ZIP writer for archives no tool makes (hostile names,
// duplicate names, unknown methods, the header-enciphered variant).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

// tests/fixtures/<relative> (forward slashes work on both hosts).
std::string Fixture(const std::string& relative);
// ../shared/fixtures/<relative>; empty when that folder is absent.
std::string SharedFixture(const std::string& relative);

// A new empty folder below the system temporary folder, removed with the
// object. Path() ends with the platform separator.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& Path() const { return path_; }
  // Path() + relative, with "/" turned into the platform separator.
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

// Little-endian numbers appended to `s`.
void Put16(std::string& s, std::uint32_t v);
void Put32(std::string& s, std::uint32_t v);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool Exists(const std::string& path);
// Every file below `dir`, as relative paths with "/" separators, sorted.
std::vector<std::string> ListFiles(const std::string& dir);

struct ZipItem {
  std::string name;
  std::string data;
  int method = 0;                 // 0 stored, 8 deflated; anything else is written as stored bytes
  std::uint16_t flags = 0;
  std::uint32_t external = 0x20;
  std::uint32_t dos_stamp = 0x54E84A26;  // 2022-07-08 09:17:12
  std::uint32_t crc_override = 0;  // non-zero: stored instead of the real CRC
  bool bad_crc = false;           // store a wrong CRC
};

struct ZipOptions {
  bool central = true;            // write the central directory and end record
  bool enciphered = false;        // header-enciphered signatures and headers
  std::string prefix;             // bytes in front of the archive (offsets count them)
};

std::string BuildZip(const std::vector<ZipItem>& items, const ZipOptions& options = {});
// `data` as a gzip member (no stored name).
std::string Gzip(const std::string& data);

}  // namespace archive_test

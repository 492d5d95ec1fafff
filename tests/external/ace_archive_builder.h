// Small ACE archives for the adapter tests: a main header and one file header
// per item, each followed by its data as given (the stand-in library reads
// stored data only). Names are written as they are given, "\" between folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ace_test {

struct AceItem {
  std::string name;
  std::string data;
  std::uint16_t flags = 0;          // 0x1000 split before, 0x2000 split after, 0x4000 enciphered
  std::uint32_t attributes = 0x20;  // 0x10 makes it a directory
  std::uint8_t method = 0;          // 0 stored
  std::uint32_t dos_stamp = 0x54E84A26;
  bool bad_crc = false;             // store a CRC that does not fit the data
};

std::string BuildAce(const std::vector<AceItem>& items, std::uint16_t main_flags = 0);

}  // namespace ace_test

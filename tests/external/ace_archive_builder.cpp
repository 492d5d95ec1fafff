#include "ace_archive_builder.h"

#include "archive/crc.h"
#include "tests/archive/archive_test_util.h"

namespace ace_test {

using archive_test::Put16;
using archive_test::Put32;

std::string BuildAce(const std::vector<AceItem>& items, std::uint16_t main_flags) {
  std::string s;
  // Main header: CRC, size of the rest (27), type 0, flags, signature, versions,
  // host, volume, time, reserved, no AV string.
  Put16(s, 0);
  Put16(s, 27);
  s.push_back(0);
  Put16(s, main_flags);
  s += "**ACE**";
  s.push_back(20);
  s.push_back(20);
  s.push_back(2);
  s.push_back(0);
  Put32(s, 0x54E84A26);
  s.append(8, '\0');
  s.push_back(0);
  for (const AceItem& item : items) {
    const std::uint32_t crc = archive::UpdateCrc32(
        archive::kCrc32Start, reinterpret_cast<const std::uint8_t*>(item.data.data()), item.data.size());
    Put16(s, 0);
    Put16(s, static_cast<std::uint32_t>(31 + item.name.size()));
    s.push_back(1);
    Put16(s, item.flags | 0x0001);
    Put32(s, static_cast<std::uint32_t>(item.data.size()));
    Put32(s, static_cast<std::uint32_t>(item.data.size()));
    Put32(s, item.dos_stamp);
    Put32(s, item.attributes);
    Put32(s, item.bad_crc ? crc ^ 1u : crc);  // the register without its final complement, as ACE keeps it
    s.push_back(static_cast<char>(item.method));
    s.push_back(0);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, static_cast<std::uint32_t>(item.name.size()));
    s += item.name;
    s += item.data;
  }
  return s;
}

}  // namespace ace_test

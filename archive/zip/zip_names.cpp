/*
 * ZipEntryName tries four readings in order and returns the first that holds. FindUnicodePath
 * walks the extra field as blocks, each a 2-byte id, a 2-byte size and that many data bytes.
 */
#include "archive/zip/zip_names.h"

#include "archive/byte_io.h"
#include "archive/stored_name.h"
#include "text/cp1251_utf8.h"

namespace archive {

namespace {

constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kUnicodePathId = 0x7075;

}  // namespace

bool FindUnicodePath(std::string_view extra, std::uint32_t header_name_crc, std::string& name) {
  std::size_t pos = 0;
  while (extra.size() - pos >= 4) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(extra.data() + pos);
    const std::uint16_t id = Get16(p);
    const std::size_t size = Get16(p + 2);
    // A block that runs past the field ends the search with no name.
    if (size > extra.size() - pos - 4) return false;
    // Version 1, the CRC-32 of the header name, then the UTF-8 name.
    if (id == kUnicodePathId && size > 5 && p[4] == 1 && Get32(p + 5) == header_name_crc) {
      // The name follows the 4-byte block head, the version byte and the 4-byte CRC, so a block of
      // size 12 yields 7 name bytes.
      std::string_view utf8 = extra.substr(pos + 9, size - 5);
      if (!text::IsWellFormedUtf8(utf8) || utf8.find('\0') != std::string_view::npos) return false;
      name.assign(utf8);
      return true;
    }
    pos += 4 + size;
  }
  return false;
}

ZipNameText ZipEntryName(const std::string& header_name, std::uint32_t header_name_crc,
                         std::uint16_t flags, std::string_view extra) {
  if (flags & kFlagUtf8) return {header_name, true};
  std::string unicode;
  if (FindUnicodePath(extra, header_name_crc, unicode)) return {unicode, true};
  if (IsTodaysUtf8Name(header_name)) return {header_name, true};
  return {header_name, false};
}

}  // namespace archive

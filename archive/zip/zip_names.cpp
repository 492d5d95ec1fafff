#include "archive/zip/zip_names.h"

#include "archive/byte_io.h"
#include "archive/stored_name.h"

namespace archive {

namespace {

constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kUnicodePathId = 0x7075;

// Well-formed UTF-8 of any script (the Unicode Path field may name
// characters the ANSI code page lacks; they become "?" there).
bool IsWellFormedUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<std::uint8_t>(s[i]);
    std::size_t len;
    std::uint32_t cp;
    if (b < 0x80) { ++i; continue; }
    if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<std::uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const std::uint32_t shortest = len == 2 ? 0x80 : (len == 3 ? 0x800 : 0x10000);
    if (cp < shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

bool FindUnicodePath(std::string_view extra, std::uint32_t header_name_crc, std::string& name) {
  std::size_t pos = 0;
  while (extra.size() - pos >= 4) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(extra.data() + pos);
    const std::uint16_t id = Get16(p);
    const std::size_t size = Get16(p + 2);
    if (size > extra.size() - pos - 4) return false;
    // Version 1, the CRC-32 of the header name, then the UTF-8 name.
    if (id == kUnicodePathId && size > 5 && p[4] == 1 && Get32(p + 5) == header_name_crc) {
      std::string_view utf8 = extra.substr(pos + 9, size - 5);
      if (!IsWellFormedUtf8(utf8) || utf8.find('\0') != std::string_view::npos) return false;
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

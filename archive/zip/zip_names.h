// How a ZIP entry's stored name is read: as UTF-8 or as OEM bytes. The same
// rule serves the listing and the extraction, so a row's name is the name the
// extractor matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

struct ZipNameText {
  std::string bytes;   // the name as stored, or from the Unicode Path field
  bool utf8 = false;   // read as UTF-8 (else as OEM bytes)
};

// The name of an entry from its header name (the bytes used of it), the
// CRC-32 of the whole header name, the general purpose flags and the extra
// field:
//  - the UTF-8 flag (bit 11): the header name is UTF-8;
//  - else a Unicode Path extra field (0x7075, version 1) whose CRC is the
//    header name's: its UTF-8 name (when it is well-formed);
//  - else a header name that is well-formed UTF-8, holds multi-byte sequences
//    and decodes only to characters of the ANSI code page (today's tools
//    store UTF-8 without the flag; OEM words that happen to be well-formed
//    UTF-8 decode to far-away scripts and stay OEM);
//  - else the header name as OEM bytes.
ZipNameText ZipEntryName(const std::string& header_name, std::uint32_t header_name_crc,
                         std::uint16_t flags, std::string_view extra);

// The UTF-8 name of a Unicode Path extra field that belongs to a header name
// of that CRC; false when there is no such field.
bool FindUnicodePath(std::string_view extra, std::uint32_t header_name_crc, std::string& name);

}  // namespace archive

/*
 * Reads ARC entry headers from bytes or from a stream, and walks an archive's entries.
 * ReadArcHeader first reads the marker and method bytes to learn the header size, then reads the
 * rest and hands the bytes to ParseArcHeader. ArcEntryWalk::Next chains headers by offset: it
 * skips a file's packed data but steps into a folder. It keeps a stack of prefix lengths, so a
 * method-0 header closes the innermost open folder.
 */
#include "archive/arc/arc_header.h"

#include <cstring>


namespace archive {

bool ParseArcHeader(const std::uint8_t* b, std::size_t available, ArcHeader& h) {
  if (available < 2 || b[0] != kArcMarker) return false;
  h = ArcHeader{};
  h.method = b[1];
  if (h.method == 0) {
    h.size = 2;
    return true;
  }
  // Method 1 headers lack the unpacked-size field, so they are 25 bytes long and use the packed
  // size as the unpacked size.
  h.size = h.method == 1 ? 25 : 29;
  if (available < h.size) return false;
  // strnlen caps the scan at 13 bytes, so a field without a zero still yields a bounded name.
  h.name.assign(reinterpret_cast<const char*>(b + 2), strnlen(reinterpret_cast<const char*>(b + 2), 13));
  h.packed = Get32(b + 15);
  h.dos_stamp = (static_cast<std::uint32_t>(Get16(b + 19)) << 16) | Get16(b + 21);
  h.crc = Get16(b + 23);
  h.unpacked = h.method == 1 ? h.packed : Get32(b + 25);
  return true;
}

namespace {

// A character DOS allows in a file name (OEM letters included).
bool DosNameChar(std::uint8_t c) {
  if (c <= 0x20 || c == 0x7F) return false;
  return std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

}  // namespace

bool PlausibleArcFirstHeader(const std::uint8_t* b, std::size_t available, std::int64_t bytes_to_end,
                             ArcHeader& h) {
  if (available < 2 || b[0] != kArcMarker) return false;
  const std::uint8_t method = b[1];
  // Only methods 1 and 3 to 7 are weighed here; every other method is refused.
  if (method != 1 && (method < 3 || method > 7)) return false;
  if (!ParseArcHeader(b, available, h) || h.name.empty() || h.name.size() > 12) return false;
  for (char c : h.name)
    if (!DosNameChar(static_cast<std::uint8_t>(c))) return false;
  // The header plus the packed data must end before the file does. The sum is taken in 64 bits, so
  // a large packed size cannot wrap.
  return static_cast<std::int64_t>(h.size) + h.packed <= bytes_to_end;
}

bool ReadArcHeader(TFileStream32& in, std::int64_t offset, ArcHeader& h) {
  std::uint8_t b[29];
  // The bounds test comes before Seek, so an offset within the last byte of the file is refused
  // without reading.
  if (offset < 0 || offset > in.Size() - 2 || !in.Seek(offset) || !in.ReadExact(b, 2) || b[0] != kArcMarker)
    return false;
  if (b[1] == 0) return ParseArcHeader(b, 2, h);
  const std::size_t size = b[1] == 1 ? 25 : 29;
  if (offset > in.Size() - static_cast<std::int64_t>(size) || !in.ReadExact(b + 2, size - 2)) return false;
  return ParseArcHeader(b, size, h);
}

bool ArcEntryWalk::Next() {
  constexpr std::size_t kMaxPrefix = 1024;
  constexpr std::uint8_t kFirstEndMethod = 31;
  for (;;) {
    offset_ = next_;
    // A method of 31 or more counts as the end, as does a header that does not read.
    if (!ReadArcHeader(in_, offset_, header_) || header_.method >= kFirstEndMethod) return false;
    if (header_.method == 0) {
      // The end of the archive, or of the folder whose entries these were.
      if (folder_starts_.empty()) return false;
      // Cutting prefix_ back to where the closed folder's name began restores the parent's prefix.
      // For example, "A\B\" with a start of 2 becomes "A\".
      prefix_.resize(folder_starts_.back());
      folder_starts_.pop_back();
      next_ = offset_ + header_.size;
      continue;
    }
    path_ = prefix_ + header_.name;
    if (header_.IsFolder()) {
      // A folder path of 1024 bytes or more ends the walk, which bounds how far prefix_ can grow.
      if (path_.size() >= kMaxPrefix) return false;
      path_ += '\\';
      folder_starts_.push_back(prefix_.size());
      prefix_ = path_;
      next_ = offset_ + header_.size;  // the folder's entries follow its header
    } else {
      next_ = offset_ + header_.size + header_.packed;
    }
    return true;
  }
}

}  // namespace archive

/*
 * Walks the file headers of RAR archives in both header formats, the 1.5–4 block chain and RAR 5.
 * WalkRarHeaders checks the marker at `archive_start` and dispatches to WalkOld or Walk5. Each
 * walk turns every file header into a RarFileHeader and hands it to the callback, and a callback
 * answer of false ends the walk with true. Both walks return true at an end block, at encrypted
 * headers or when the next block would start exactly at the end of the file. They return false on
 * a short read, on a malformed header or after kMaxBlocks steps.
 */
#include "archive/external/rar_headers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/byte_io.h"
#include "archive/unix_time.h"
#include "text/cp1251_utf8.h"

namespace archive {

namespace {

// Bounds both block loops; running out of steps counts as failure.
constexpr int kMaxBlocks = 1 << 20;       // no archive needs more steps
// Longest name read; longer stored names are cut to this length.
constexpr std::size_t kMaxName = 4096;

// RAR 1.5 to 4.
constexpr std::uint8_t kBlockFile = 0x74;
constexpr std::uint16_t kLongBlock = 0x8000;
constexpr std::uint16_t kMainEncryptedHeaders = 0x0080;

constexpr std::uint16_t kUnicodeName = 0x0200;

// A name stored with its Unicode form, as UTF-8: either the whole field is
// UTF-8 (no NUL in it), or the plain name, a NUL, and the Unicode form
// coded against the plain name (two flag bits per character: low byte only,
// low byte with the common high byte, both bytes, or a run copied from the
// plain name, optionally with a correction added).
std::string UnicodeName(const std::string& field) {
  const std::size_t nul = field.find('\0');
  if (nul == std::string::npos) return field;
  const std::string plain = field.substr(0, nul);
  const auto* enc = reinterpret_cast<const std::uint8_t*>(field.data()) + nul + 1;
  const std::size_t size = field.size() - nul - 1;
  // A NUL with no encoded part after it yields just the plain name.
  if (size == 0) return plain;  // taken as the plain name when nothing follows
  std::string out;
  std::size_t pos = 0, out_chars = 0;
  // The first encoded byte is the high byte shared by mode 1 and by corrected runs.
  const std::uint32_t high = enc[pos++];
  unsigned flags = 0;
  int flag_bits = 0;
  while (pos < size) {
    if (flag_bits == 0) {
      flags = enc[pos++];
      flag_bits = 8;
      // A flag byte that is the last byte ends decoding, since no operand follows it.
      if (pos >= size) break;
    }
    // Flags are kept to 8 bits and shifted left two at a time, so each flag byte gives four 2-bit
    // modes, most significant pair first.
    switch (flags >> 6) {
      case 0:
        text::AppendUtf8(out, enc[pos++]);
        ++out_chars;
        break;
      case 1:
        // Example: high 0x04 and byte 0x10 give U+0410.
        text::AppendUtf8(out, enc[pos++] | (high << 8));
        ++out_chars;
        break;
      case 2:
        // Mode 2 needs two bytes, low byte first; if they are cut short, what was decoded so far
        // is returned.
        if (pos + 1 >= size) return out;
        text::AppendUtf8(out, enc[pos] | (static_cast<std::uint32_t>(enc[pos + 1]) << 8));
        pos += 2;
        ++out_chars;
        break;
      default: {
        unsigned length = enc[pos++];
        if (length & 0x80) {
          if (pos >= size) return out;
          // With bit 7 set, (length & 0x7F) + 2 characters are taken from the plain name at the
          // same positions, each with the correction added and the shared high byte on top.
          // Example: 0x81 with correction 5 gives 3 characters.
          const std::uint8_t correction = enc[pos++];
          for (length = (length & 0x7F) + 2; length > 0 && out_chars < plain.size(); --length, ++out_chars)
            text::AppendUtf8(out, static_cast<std::uint8_t>(plain[out_chars] + correction) | (high << 8));
        } else {
          // Without bit 7, length + 2 plain bytes are copied as code points (0 gives 2); every run
          // stops at the end of the plain name.
          for (length += 2; length > 0 && out_chars < plain.size(); --length, ++out_chars)
            text::AppendUtf8(out, static_cast<std::uint8_t>(plain[out_chars]));
        }
        break;
      }
    }
    flags = (flags << 2) & 0xFF;
    flag_bits -= 2;
  }
  return out;
}

bool WalkOld(TFileStream32& in, std::int64_t pos, const std::function<bool(const RarFileHeader&)>& file) {
  std::uint8_t h[32];
  // The archive header follows the marker.
  if (!in.ReadAt(pos + 7, h, 7) || h[2] != 0x73) return false;
  // With encrypted headers nothing after this point can be read, so the walk ends with no files.
  if (Get16(h + 3) & kMainEncryptedHeaders) return true;  // nothing readable without the password
  // Skips the marker and the archive header, counting at least the 7-byte base even if a smaller
  // size is stored.
  pos += 7 + std::max<std::uint16_t>(7, Get16(h + 5));
  for (int n = 0; n < kMaxBlocks; ++n) {
    if (pos == in.Size()) return true;
    if (!in.ReadAt(pos, h, 7)) return false;
    const std::uint8_t type = h[2];
    const std::uint16_t flags = Get16(h + 3);
    const std::uint16_t head = Get16(h + 5);
    // A size under 7 would not cover the block's own base and could leave pos unmoved.
    if (head < 7) return false;
    std::int64_t data = 0;
    if (type == kBlockFile) {
      // File headers have a 32-byte fixed part, so the block is read again at full length.
      if (head < 32 || !in.ReadAt(pos, h, 32)) return false;
      RarFileHeader f;
      f.packed_size = Get32(h + 7);
      f.unpacked_size = Get32(h + 11);
      f.host_os = h[15];
      f.crc = Get32(h + 16);
      f.dos_stamp = Get32(h + 20);
      f.version = h[24];
      f.method = h[25];
      f.attributes = Get32(h + 28);
      f.continued = (flags & 0x01) != 0;
      f.encrypted = (flags & 0x04) != 0;
      // All three dictionary bits set mark a directory.
      f.directory = (flags & 0xE0) == 0xE0;
      std::int64_t name_at = pos + 32;
      // With 64-bit sizes, the high halves of both sizes take 8 more bytes before the name.
      if (flags & 0x100) {  // 64-bit sizes
        std::uint8_t high[8];
        if (head < 40 || !in.ReadExact(high, 8)) return false;
        f.packed_size += static_cast<std::int64_t>(Get32(high)) << 32;
        f.unpacked_size += static_cast<std::int64_t>(Get32(high + 4)) << 32;
        name_at += 8;
      }
      const std::uint16_t name_size = Get16(h + 26);
      // The name must fit in the declared header size; name_at - pos is 32, or 40 with large
      // sizes.
      if (name_at - pos + name_size > head) return false;
      std::string raw(std::min<std::size_t>(name_size, kMaxName), '\0');
      if (!in.ReadAt(name_at, raw.data(), raw.size())) return false;
      if (flags & kUnicodeName) {
        f.name = UnicodeName(raw);
        f.utf8_name = true;
      } else {
        f.name = raw.substr(0, raw.find('\0'));
      }
      data = f.packed_size;
      // The callback declining ends the walk as a success.
      if (!file(f)) return true;
    } else if (flags & kLongBlock) {
      std::uint8_t s[4];
      if (!in.ReadAt(pos + 7, s, 4)) return false;
      data = Get32(s);
    } else if (type == 0x7B) {
      return true;  // end of archive
    }
    // Example: a 50-byte header with 1000 bytes of packed data moves pos by 1050.
    pos += head + data;
  }
  return false;
}

// RAR 5: numbers of 7 bits per byte, lowest first.
class VintReader {
 public:
  VintReader(const std::uint8_t* p, std::size_t size) : p_(p), size_(size) {}
  // Example: bytes 0x81 0x01 give 1 + (1 << 7) = 129. The value fails if the bytes run out or ten
  // bytes all have the continuation bit set.
  bool Next(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64 && at_ < size_; shift += 7) {
      const std::uint8_t b = p_[at_++];
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Fixed32(std::uint32_t& v) {
    // at_ never passes size_, so this subtraction does not wrap.
    if (size_ - at_ < 4) return false;
    v = Get32(p_ + at_);
    at_ += 4;
    return true;
  }
  std::size_t Position() const { return at_; }
  bool Bytes(std::string& out, std::uint64_t count) {
    if (count > size_ - at_) return false;
    out.assign(reinterpret_cast<const char*>(p_ + at_), static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return true;
  }

 private:
  const std::uint8_t* p_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Largest RAR 5 header body read into memory.
constexpr std::uint64_t kMaxHeader5 = 2 * 1024 * 1024;

// The extra area of a RAR 5 file header: records of a size, a type and data.
// Type 1 tells the file is enciphered; type 3 holds its times, the
// modification time first (Unix seconds, or Windows 100 ns units from 1601).
void ReadExtra5(const std::uint8_t* p, std::size_t size, RarFileHeader& f) {
  // Each extra record is a size number followed by that many bytes, which start with a type
  // number; at most 64 records are read.
  std::size_t at = 0;
  for (int n = 0; n < 64 && at < size; ++n) {
    VintReader head(p + at, size - at);
    std::uint64_t record_size = 0;
    if (!head.Next(record_size)) return;
    const std::size_t size_len = head.Position();
    // A zero size, or a record running past the area, ends the scan.
    if (record_size == 0 || record_size > size - at - size_len) return;
    VintReader r(p + at + size_len, static_cast<std::size_t>(record_size));
    std::uint64_t type = 0, time_flags = 0;
    if (r.Next(type)) {
      if (type == 1) f.encrypted = true;
      // In the time flags, 0x02 means a modification time is present, and 0x01 means it is 32-bit
      // Unix seconds rather than a 64-bit tick count.
      if (type == 3 && r.Next(time_flags) && (time_flags & 0x02)) {
        std::uint32_t low = 0, high = 0;
        if (time_flags & 0x01) {
          if (r.Fixed32(low)) f.dos_stamp = UnixTimeToDosStamp(low);
        } else if (r.Fixed32(low) && r.Fixed32(high)) {
          const std::uint64_t ticks = (static_cast<std::uint64_t>(high) << 32) | low;
          // 11644473600 seconds separate 1601 from 1970, e.g. ticks 116444736000000000 give Unix
          // time 0.
          f.dos_stamp = UnixTimeToDosStamp(static_cast<std::int64_t>(ticks / 10000000u) - 11644473600LL);
        }
      }
    }
    at += size_len + static_cast<std::size_t>(record_size);
  }
}

bool ParseFile5(const std::vector<std::uint8_t>& body, std::uint64_t header_flags, RarFileHeader& f) {
  VintReader r(body.data(), body.size());
  std::uint64_t type, flags, extra = 0, data = 0, file_flags, unpacked, attrs, method, host, name_len;
  // Body order: type, flags, optional extra and data sizes, file flags, unpacked size, attributes,
  // optional time and CRC, method, host, name length, name.
  if (!r.Next(type) || !r.Next(flags)) return false;
  if ((flags & 0x01) && !r.Next(extra)) return false;
  if ((flags & 0x02) && !r.Next(data)) return false;
  if (!r.Next(file_flags) || !r.Next(unpacked) || !r.Next(attrs)) return false;
  std::uint32_t mtime = 0, crc = 0;
  if ((file_flags & 0x02) && !r.Fixed32(mtime)) return false;
  if ((file_flags & 0x04) && !r.Fixed32(crc)) return false;
  if (!r.Next(method) || !r.Next(host) || !r.Next(name_len) || name_len > kMaxName) return false;
  if (!r.Bytes(f.name, name_len)) return false;
  f.utf8_name = true;
  f.packed_size = static_cast<std::int64_t>(std::min<std::uint64_t>(data, INT64_MAX));
  // File flag 0x08 means the unpacked size is unknown, which is reported as 0.
  f.unpacked_size = (file_flags & 0x08) ? 0 : static_cast<std::int64_t>(std::min<std::uint64_t>(unpacked, INT64_MAX));
  f.crc = crc;
  f.dos_stamp = (file_flags & 0x02) ? UnixTimeToDosStamp(mtime) : 0;
  f.attributes = static_cast<std::uint32_t>(attrs);
  // Maps host 0 to 2 and any other host to 3, the value the RAR listing reads as Unix-style
  // attributes.
  f.host_os = host == 0 ? 2 : 3;
  f.version = 50;
  // Bits 7–9 of the method become an old-style method byte, e.g. 0x180 gives 3 and so 0x33.
  f.method = 0x30 + static_cast<int>((method >> 7) & 0x07);
  f.directory = (file_flags & 0x01) != 0;
  // Header flag 0x08 marks data continued from the previous volume.
  f.continued = (header_flags & 0x08) != 0;
  // The extra area is the last `extra` bytes of the body.
  if (extra > 0 && extra <= body.size()) ReadExtra5(body.data() + body.size() - extra, static_cast<std::size_t>(extra), f);
  return true;
}

bool Walk5(TFileStream32& in, std::int64_t pos, const std::function<bool(const RarFileHeader&)>& file) {
  // Skips the 8-byte RAR 5 marker.
  pos += 8;
  for (int n = 0; n < kMaxBlocks; ++n) {
    if (pos == in.Size()) return true;
    std::uint8_t h[4 + 3] = {};
    // Each block starts with a 4-byte CRC and a header size of 1 to 3 bytes; at least 5 bytes are
    // needed.
    if (!in.Seek(pos) || in.Read(h, sizeof h) < 5) return false;
    // CRC, then the header's size as a number of at most three bytes.
    std::uint64_t size = 0;
    int size_len = 0;
    // Example: 0x85 0x01 give 5 + (1 << 7) = 133 with size_len 2; a third byte that still has the
    // continuation bit set is rejected.
    for (int shift = 0; size_len < 3; shift += 7) {
      const std::uint8_t b = h[4 + size_len++];
      size |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
      if (size_len == 3) return false;
    }
    if (size == 0 || size > kMaxHeader5) return false;
    std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
    if (!in.ReadAt(pos + 4 + size_len, body.data(), body.size())) return false;
    VintReader r(body.data(), body.size());
    std::uint64_t type, flags, extra = 0, data = 0;
    if (!r.Next(type) || !r.Next(flags)) return false;
    if ((flags & 0x01) && !r.Next(extra)) return false;
    if ((flags & 0x02) && !r.Next(data)) return false;
    // An encryption header (type 4) means every later header is enciphered.
    if (type == 4) return true;  // headers are encrypted from here on
    if (type == 5) return true;  // end of archive
    if (type == 2) {
      RarFileHeader f;
      if (!ParseFile5(body, flags, f)) return false;
      if (!file(f)) return true;
    }
    // A data area larger than the whole file cannot be valid.
    if (data > static_cast<std::uint64_t>(in.Size())) return false;
    // The next block follows the CRC, the size bytes, the header body and the data area.
    pos += 4 + size_len + static_cast<std::int64_t>(size) + static_cast<std::int64_t>(data);
  }
  return false;
}

}  // namespace

bool WalkRarHeaders(TFileStream32& in, std::int64_t archive_start,
                    const std::function<bool(const RarFileHeader&)>& file) {
  std::uint8_t marker[8];
  if (!in.ReadAt(archive_start, marker, 7)) return false;
  if (std::memcmp(marker, "Rar!\x1A\x07\x00", 7) == 0) return WalkOld(in, archive_start, file);
  if (!in.ReadExact(marker + 7, 1)) return false;
  // The RAR 5 marker is one byte longer, so its eighth byte is read only when the 7-byte old-style
  // marker does not match.
  if (std::memcmp(marker, "Rar!\x1A\x07\x01\x00", 8) == 0) return Walk5(in, archive_start, file);
  return false;
}

}  // namespace archive

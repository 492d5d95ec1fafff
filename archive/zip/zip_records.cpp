/*
 * Reads the fixed part, the name and the extra field of central and local headers into plain
 * structs. Only the four signature bytes stay as stored. In the header-enciphered variant, the
 * rest of the fixed part and the name are each deciphered by a separate DecipherZipHeader call, so
 * each starts from the fixed keys. Names get their CRC-32 after deciphering, which is what a
 * Unicode Path field is matched against.
 */
#include "archive/zip/zip_records.h"

#include <cstring>

#include "archive/crc.h"
#include "archive/zip/zip_cipher.h"

namespace archive {

bool IsZipLocalSig(std::uint32_t w) {
  return w == 0x04034B50u || w == 0x04034C50u || w == 0x04034D50u || w == 0x04034E50u;
}
bool IsZipCentralSig(std::uint32_t w) {
  return w == 0x02014B50u || w == 0x02014C50u || w == 0x02014D50u || w == 0x02014E50u;
}
bool IsZipEncipheredSig(std::uint32_t w) {
  std::uint8_t second = static_cast<std::uint8_t>(w >> 8);
  return second == 0x4C || second == 0x4E;
}

namespace {

bool ReadName(TFileStream32& in, std::uint16_t len, bool enciphered, std::string& out,
              std::uint32_t& crc) {
  std::string raw(len, '\0');
  if (len && !in.ReadExact(raw.data(), len)) return false;
  if (enciphered) DecipherZipHeader(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size());
  crc = Crc32Of(raw.data(), raw.size());
  out = std::move(raw);
  return true;
}

}  // namespace

bool ReadZipCentral(TFileStream32& in, ZipCentralHeader& h) {
  // At least 46 bytes must remain from the current position, else the header is refused before
  // anything is read.
  if (in.Size() - in.Position() < 46 || !in.ReadExact(h.fixed, 46)) return false;
  const std::uint32_t sig = Get32(h.fixed);
  if (!IsZipCentralSig(sig)) return false;
  const bool enciphered = IsZipEncipheredSig(sig);
  if (enciphered) DecipherZipHeader(h.fixed + 4, 42);
  const std::uint8_t* p = h.fixed;
  h.version_made = Get16(p + 4);
  h.version_needed = Get16(p + 6);
  h.flags = Get16(p + 8);
  h.method = Get16(p + 10);
  h.dos_stamp = ZipStamp(p + 12);
  h.crc = Get32(p + 16);
  h.packed = Get32(p + 20);
  h.unpacked = Get32(p + 24);
  h.name_len = Get16(p + 28);
  h.extra_len = Get16(p + 30);
  h.comment_len = Get16(p + 32);
  h.disk = Get16(p + 34);
  h.external = Get32(p + 38);
  h.local_offset = Get32(p + 42);
  if (!ReadName(in, h.name_len, enciphered, h.raw_name, h.name_crc)) return false;
  h.extra.assign(h.extra_len, '\0');
  // A cut extra field empties h.extra but keeps the central header; the local reader below fails
  // instead.
  if (h.extra_len && !in.ReadExact(h.extra.data(), h.extra_len)) h.extra.clear();
  return true;
}

bool ReadZipLocal(TFileStream32& in, std::int64_t offset, ZipLocalHeader& h) {
  std::uint8_t p[30];
  if (offset < 0 || in.Size() - offset < 30 || !in.Seek(offset) || !in.ReadExact(p, 30)) return false;
  const std::uint32_t sig = Get32(p);
  if (!IsZipLocalSig(sig)) return false;
  const bool enciphered = IsZipEncipheredSig(sig);
  if (enciphered) DecipherZipHeader(p + 4, 26);
  h.version_needed = Get16(p + 4);
  h.flags = Get16(p + 6);
  h.method = Get16(p + 8);
  h.dos_stamp = ZipStamp(p + 10);
  h.crc = Get32(p + 14);
  h.packed = Get32(p + 18);
  h.unpacked = Get32(p + 22);
  h.name_len = Get16(p + 26);
  h.extra_len = Get16(p + 28);
  // A header at 200 with an 11-byte name and a 28-byte extra field has its data at 200 + 30 + 11 +
  // 28 = 269; a data offset past the file end rejects the header.
  h.data_offset = offset + 30 + h.name_len + h.extra_len;
  if (h.data_offset > in.Size()) return false;
  if (!ReadName(in, h.name_len, enciphered, h.raw_name, h.name_crc)) return false;
  h.extra.assign(h.extra_len, '\0');
  return !h.extra_len || in.ReadExact(h.extra.data(), h.extra_len);
}

ZipEndInfo DecodeZipEnd(const ZipEndRecord& record) {
  std::uint8_t e[22];
  std::memcpy(e, record.data(), 22);
  // The end record is deciphered in a local copy, leaving the caller's bytes as stored.
  if (IsZipEncipheredSig(Get32(e))) DecipherZipHeader(e + 4, 18);
  ZipEndInfo out;
  out.this_disk = Get16(e + 4);
  out.central_disk = Get16(e + 6);
  out.entries_here = Get16(e + 8);
  out.entries_total = Get16(e + 10);
  out.central_size = Get32(e + 12);
  out.central_offset = Get32(e + 16);
  out.comment_len = Get16(e + 20);
  return out;
}

}  // namespace archive

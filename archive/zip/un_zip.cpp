/*
 * Extracts ZIP and JAR entries in two passes. ExtractEntries first selects the entries that match
 * FileSpec, from the central directory when detection found one and else from the local headers.
 * For each it records the local header offset and, in the central case, the deciphered 46-byte
 * header followed by the name. ExtractOne then takes its fields from that record, or from the
 * local header when there is none. It sets check_byte_ for VerifyPassword, decodes by method and
 * compares the CRC-32. TUnJar changes only how attributes are derived.
 */
#include "archive/zip/un_zip.h"

#include <cstring>

#include "archive/decoders/inflate_raw.h"
#include "archive/decoders/pkware_legacy.h"
#include "archive/messages.h"
#include "archive/zip/zip_names.h"
#include "archive/zip/zip_records.h"

namespace archive {

namespace {

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagImplodeLargeWindow = 0x0002;
constexpr std::uint16_t kFlagImplodeLiteralTree = 0x0004;

// How the header's name is read (zip_names.h), the same rule as the listing's.
template <typename Header>
ZipNameText HeaderName(const Header& h) {
  return ZipEntryName(h.raw_name, h.name_crc, h.flags, h.extra);
}

bool EndsWithSeparator(const std::string& s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

}  // namespace

struct TUnZip::Entry {
  std::string name;
  std::uint16_t flags = 0, method = 0;
  std::uint32_t dos_stamp = 0, crc = 0, external = 0;
  std::int64_t packed = 0, unpacked = 0;
  bool have_external = false;
};

TUnZip::TUnZip() { zip_cipher_ = true; }

void TUnZip::ExtractEntries(TFileStream32& in) {
  // The same flag later tells ExtractOne whether a selection record carries a central header to
  // read back.
  const bool central = (detect_.zip_flags & zhCentralFound) != 0;
  if (central)
    SelectFromCentral(in);
  else
    SelectFromLocal(in);
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record, central);
  }
}

void TUnZip::SelectFromCentral(TFileStream32& in) {
  const ZipEndInfo end = DecodeZipEnd(detect_.zip_end);
  std::int64_t pos = end.central_offset;
  // A positive central offset from detection overrides the one in the end record.
  if (detect_.zip_central_offset > 0) pos = detect_.zip_central_offset;
  ZipCentralHeader h;
  while (!IsCancelled() && in.Seek(pos) && ReadZipCentral(in, h)) {
    const ZipNameText stored = HeaderName(h);
    const std::string name = PlatformName(stored.bytes, stored.utf8);
    if (MatchesFileSpec(name)) {
      ZipLocalHeader local;
      // For atZipMV the local header is not checked in this pass; elsewhere an entry whose local
      // header fails to read is reported and left out of the selection.
      if (ArcType() != atZipMV && !ReadZipLocal(in, h.local_offset, local)) {
        ReportError(name, "", msgBadFileHeader);
      } else {
        TSelectionRecord r;
        r.flags = h.flags;
        r.volume = h.disk;
        r.header_offset = h.local_offset;
        // The header, then the name as this pass read it.
        r.dir_record.assign(h.fixed, h.fixed + 46);
        r.dir_record.insert(r.dir_record.end(), name.begin(), name.end());
        std::int64_t packed = h.packed;
        // The sizes given to SelectEntry leave out the 12-byte encryption header: a stored packed
        // size of 1012 counts as 1000.
        if (h.flags & kFlagEncrypted) packed -= 12;
        SelectEntry(std::move(r), packed, h.unpacked, h.dos_stamp);
      }
    }
    // ReadZipCentral stops before the comment, so the next record is reached by seeking past every
    // part: 46 + 8 + 24 + 0 puts it 78 bytes on.
    pos += 46 + static_cast<std::int64_t>(h.name_len) + h.extra_len + h.comment_len;
  }
}

void TUnZip::SelectFromLocal(TFileStream32& in) {
  // No central directory: the archive was cut or damaged. Said as the
  // listing says it, then the local headers are walked.
  if (OnCorruptZipHeader) {
    bool cancel = true;
    OnCorruptZipHeader(*this, detect_.zip_flags, cancel);
    if (cancel) return;
  } else {
    ReportError(ArchiveFile(), "OnCorruptZipHeader", msgEventNotAssigned);
  }
  std::int64_t pos = detect_.archive_start;
  std::uint8_t marker[4];
  if (in.Seek(pos) && in.ReadExact(marker, 4) && Get32(marker) == kZipSpanMarker) pos += 4;
  ZipLocalHeader h;
  while (!IsCancelled() && ReadZipLocal(in, pos, h)) {
    // Sizes kept only in a data descriptor: the next header cannot be found.
    if ((h.flags & kFlagDescriptor) && h.packed == 0) break;
    const ZipNameText stored = HeaderName(h);
    const std::string name = PlatformName(stored.bytes, stored.utf8);
    if (MatchesFileSpec(name)) {
      TSelectionRecord r;
      r.flags = h.flags;
      // Local selection records hold only flags and this offset; dir_record stays empty, and
      // ExtractOne's size check then falls back to the local header.
      r.header_offset = pos;
      std::int64_t packed = h.packed;
      if (h.flags & kFlagEncrypted) packed -= 12;
      SelectEntry(std::move(r), packed, h.unpacked, h.dos_stamp);
    }
    // h.packed still includes any encryption header, so a header whose data_offset is 140, with
    // packed 500, puts the next one at 640.
    pos = h.data_offset + h.packed;
  }
}

void TUnZip::ExtractOne(TFileStream32& in, const TSelectionRecord& record, bool central) {
  ZipLocalHeader local;
  // The local header is read even when central fields are used, since only it gives data_offset.
  if (!ReadZipLocal(in, record.header_offset, local)) {
    ReportError(ArchiveFile(), "", msgBadFileHeader);
    return;
  }
  Entry e;
  if (central && record.dir_record.size() >= 46) {
    const std::uint8_t* p = record.dir_record.data();
    e.flags = Get16(p + 8);
    e.method = Get16(p + 10);
    e.dos_stamp = ZipStamp(p + 12);
    e.crc = Get32(p + 16);
    // This size still includes any 12-byte encryption header; it is taken off below, once that
    // header has been read.
    e.packed = Get32(p + 20);
    e.unpacked = Get32(p + 24);
    e.external = Get32(p + 38);
    e.have_external = true;
    e.name.assign(record.dir_record.begin() + 46, record.dir_record.end());
  } else {
    e.flags = local.flags;
    e.method = local.method;
    e.dos_stamp = local.dos_stamp;
    e.crc = local.crc;
    e.packed = local.packed;
    e.unpacked = local.unpacked;
    const ZipNameText stored = HeaderName(local);
    e.name = PlatformName(stored.bytes, stored.utf8);
  }
  const bool encrypted = (e.flags & kFlagEncrypted) != 0;
  TEntryInfo info;
  info.stored_name = e.name;
  info.packed_size = encrypted ? e.packed - 12 : e.packed;
  info.unpacked_size = e.unpacked;
  info.dos_stamp = e.dos_stamp;
  // Without a central record the external attributes are taken as 0x20; TUnZip keeps their low
  // byte, and TUnJar looks only at the name.
  info.attributes = EntryAttributes(e.name, e.have_external ? e.external : 0x20);
  info.is_directory = (info.attributes & 0x10) != 0 || EndsWithSeparator(e.name);
  info.encrypted = encrypted;
  info.crc_width = 32;

  switch (BeginEntry(info)) {
    case EntryStart::kSkipped:
      return;
    case EntryStart::kDirectory:
      VerdictWithoutCrc(true);
      return;
    case EntryStart::kWrite:
      break;
  }
  // Methods 0 to 6 and 8 pass; Deflate64 (9), BZip2 (12), LZMA (14) and any other number are
  // refused.
  if (e.method > 6 && e.method != 8) {
    RefuseEntry(msgUnsupportedMethod);
    return;
  }
  if (!in.Seek(local.data_offset)) {
    UnacceptEntry();
    ReportError(e.name, "", msgBadFileHeader);
    return;
  }
  if (encrypted) {
    std::uint8_t header[12];
    if (e.packed < 12 || !in.ReadExact(header, 12)) {
      UnacceptEntry();
      ReportError(e.name, "", msgUnexpectedEof);
      return;
    }
    // With the data-descriptor flag the CRC is not yet known when the local header is written, so
    // the check byte is the time's high byte: a time word of 0x6B2A gives 0x6B. Otherwise a CRC of
    // 0xA1B2C3D4 gives 0xA1.
    check_byte_ = (e.flags & kFlagDescriptor) ? static_cast<std::uint8_t>((e.dos_stamp & 0xFFFF) >> 8)
                                              : static_cast<std::uint8_t>(e.crc >> 24);
    // check_byte_ must be set before this call, since VerifyPassword compares the deciphered
    // header's last byte with it.
    if (!FindPassword(header, 12)) return;
    e.packed -= 12;
  }
  if (!OpenOutput()) return;
  DecodeData(in, e);
  FinishOutput();
  CheckCrc(32, e.crc);
}

bool TUnZip::DecodeData(TFileStream32& in, const Entry& e) {
  // Method 0 copies the packed bytes; the other methods read through a source bounded by the
  // packed size and write to a sink given the unpacked size.
  if (e.method == 0) return CopyStored(in, e.packed);
  EntrySource source(*this, in, e.packed);
  EntrySink sink(*this, e.unpacked);
  const std::uint64_t unpacked = static_cast<std::uint64_t>(e.unpacked);
  switch (e.method) {
    case 1:
      return ReportDecodeStatus(Unshrink(source, sink, unpacked), msgBadBlock);
    case 2:
    case 3:
    case 4:
    case 5:
      // Methods 2 to 5 become reduction factors 1 to 4.
      return ReportDecodeStatus(Unreduce(source, sink, unpacked, e.method - 1), msgBadBlock);
    case 6:
      return ReportDecodeStatus(Explode(source, sink, unpacked, (e.flags & kFlagImplodeLargeWindow) != 0,
                                        (e.flags & kFlagImplodeLiteralTree) != 0),
                                msgAmbiguousTree);
    default:
      // From ExtractOne only method 8 reaches here.
      return InflateRaw(source, sink) == DecodeStatus::Ok;
  }
}

bool TUnZip::VerifyPassword(const std::uint8_t* header, std::size_t size) {
  if (size < 12) return false;
  std::uint8_t copy[12];
  // CheckHeader deciphers in place, so it works on a copy and the caller's 12 bytes stay
  // enciphered.
  std::memcpy(copy, header, 12);
  // Keys restart from the password on each call; after a match they stand just past the header,
  // the state the entry data is deciphered from.
  cipher_.InitPassword(Password);
  if (!cipher_.CheckHeader(copy, check_byte_)) return false;
  decrypting_ = true;
  return true;
}

std::uint32_t TUnZip::EntryAttributes(const std::string&, std::uint32_t external) const {
  return external & 0xFF;
}

std::uint32_t TUnJar::EntryAttributes(const std::string& name, std::uint32_t) const {
  return EndsWithSeparator(name) ? 0x10u : 0x20u;
}

}  // namespace archive

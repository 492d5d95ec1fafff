/*
 * Extracts BH entries in two passes. ExtractEntries walks the headers from the archive start and
 * selects entries whose names match the file spec; ExtractOne then rereads each selected header by
 * its offset and decodes its data. For an enciphered entry, ExtractOne sets check_byte_ before
 * FindPassword, and VerifyPassword compares the 12-byte cipher header against it. DecodeData sends
 * stored, deflated and LZ-Huffman data to their decoders, and the CRC-32 is checked once the
 * output is finished.
 */
#include "archive/bh/un_bh.h"

#include <cstring>

#include "archive/bh/bh_header.h"
#include "archive/decoders/inflate_raw.h"
#include "archive/decoders/static_huffman.h"
#include "archive/messages.h"

namespace archive {

namespace {

constexpr int kMaxEntries = 1 << 22;
constexpr std::int64_t kCipherHeaderSize = 12;
constexpr std::uint8_t kFlagTimeCheck = 0x08;
// Entries of format versions before this one start their data from freshly
// keyed cipher state, and their stored data is not enciphered.
constexpr std::uint8_t kFirstChainedCipherVersion = 3;

bool ReadHeaderAt(TFileStream32& in, std::int64_t pos, BhHeader& h, std::string& name) {
  std::uint8_t b[kBhHeaderSize];
  // Rejects positions where fewer than 37 bytes remain before the end of the stream.
  if (pos < 0 || pos > in.Size() - static_cast<std::int64_t>(kBhHeaderSize) || !in.Seek(pos) ||
      !in.ReadExact(b, sizeof b))
    return false;
  h = ParseBhHeader(b);
  if (!h.Valid()) return false;
  // A name longer than kBhMaxNameLength is read as empty with no read at all; for example,
  // name_length 300 gives "". Offsets must still come from h.name_length.
  name.assign(h.name_length < kBhMaxNameLength + 1 ? h.name_length : 0, '\0');
  return name.empty() || in.ReadExact(name.data(), name.size());
}

}  // namespace

TUnBh::TUnBh() { zip_cipher_ = true; }

void TUnBh::ExtractEntries(TFileStream32& in) {
  std::int64_t pos = detect_.archive_start;
  BhHeader h;
  std::string name;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    if (!ReadHeaderAt(in, pos, h, name)) break;
    // An over-long name is never selected, though its header is still stepped over.
    if (h.name_length <= kBhMaxNameLength && MatchesFileSpec(PlatformName(name))) {
      TSelectionRecord record;
      record.header_offset = pos;
      record.flags = h.attributes;
      // The selection size leaves out the 12-byte cipher header of an enciphered entry, so packed
      // 112 counts as 100; a packed value under 12 is kept as it is.
      const std::int64_t packed = h.Encrypted() && h.packed >= kCipherHeaderSize ? h.packed - kCipherHeaderSize : h.packed;
      SelectEntry(std::move(record), packed, h.unpacked, h.dos_stamp);
    }
    // Advances past unselected entries as well, using the full name and extra lengths and the
    // packed size.
    pos = h.NextOffset(pos);
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnBh::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  BhHeader h;
  std::string name;
  if (!ReadHeaderAt(in, record.header_offset, h, name)) return;
  // Method 2 is handled exactly like method 8, so the later checks and DecodeData only need to
  // test for 8.
  if (h.method == 2) h.method = 8;
  TEntryInfo info;
  info.stored_name = PlatformName(name);
  info.packed_size = h.packed;
  info.unpacked_size = h.unpacked;
  info.dos_stamp = h.dos_stamp;
  info.attributes = h.attributes;
  info.is_directory = h.IsFolder();
  info.encrypted = h.Encrypted();
  info.crc_width = 32;
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (h.method != 0 && h.method != 1 && h.method != 3 && h.method != 8) {
    // Ends the run; the entry is not counted and leaves no file behind.
    UnacceptEntry();
    RaiseError(EntryName(), msgUnsupportedMethod);
  }
  std::int64_t packed = h.packed;
  if (!in.Seek(h.DataOffset(record.header_offset))) {
    RefuseEntry(msgUnexpectedEof);
    return;
  }
  if (h.Encrypted()) {
    std::uint8_t header[kCipherHeaderSize];
    if (packed < kCipherHeaderSize || !in.ReadExact(header, sizeof header)) {
      RefuseEntry(msgUnexpectedEof);
      return;
    }
    // With flag bit 3 set, this is the high byte of the DOS time (the low half of the stamp);
    // otherwise it is the top byte of the CRC-32. It must be set before FindPassword, because
    // VerifyPassword reads it.
    check_byte_ = (h.flags & kFlagTimeCheck) ? static_cast<std::uint8_t>((h.dos_stamp & 0xFFFF) >> 8)
                                             : static_cast<std::uint8_t>(h.crc >> 24);
    // Without a fitting password the entry is skipped and not counted.
    if (!FindPassword(header, sizeof header)) return;
    packed -= kCipherHeaderSize;
    // Older versions rekey the cipher from the password after the header check, so their data
    // starts from fresh state; their stored data is copied with decrypting_ cleared.
    if (h.version < kFirstChainedCipherVersion) {
      cipher_.InitPassword(Password);
      if (h.method == 0) decrypting_ = false;
    }
  }
  if (!OpenOutput()) return;
  DecodeData(in, h, packed);
  FinishOutput();
  // CheckCrc runs after FinishOutput even when DecodeData has reported an error.
  CheckCrc(32, h.crc);
}

void TUnBh::DecodeData(TFileStream32& in, const BhHeader& h, std::int64_t packed) {
  if (h.method == 0) {
    if (!CopyStored(in, packed)) ReportError(EntryName(), "", msgUnexpectedEof);
    return;
  }
  EntrySource source(*this, in, packed);
  EntrySink sink(*this, h.unpacked);
  if (h.method == 8) {
    ReportDecodeStatus(InflateRaw(source, sink), msgDecompressionError);
    return;
  }
  // Only methods 1 and 3 reach here: 1 uses kLh5Params and 3 uses kLh6Params.
  const StaticHuffmanParams& params = h.method == 1 ? kLh5Params : kLh6Params;
  ReportDecodeStatus(DecodeStaticHuffman(source, sink, h.unpacked, params), msgBadHuffmanCode);
}

bool TUnBh::VerifyPassword(const std::uint8_t* header, std::size_t size) {
  if (size < static_cast<std::size_t>(kCipherHeaderSize)) return false;
  // CheckHeader works on a copy, so the caller's header bytes stay as read for the next password
  // tried; each try rekeys the cipher from Password.
  std::uint8_t copy[kCipherHeaderSize];
  std::memcpy(copy, header, sizeof copy);
  cipher_.InitPassword(Password);
  if (!cipher_.CheckHeader(copy, check_byte_)) return false;
  // Set only on success; ExtractOne may clear it again for stored entries of older versions.
  decrypting_ = true;
  return true;
}

}  // namespace archive

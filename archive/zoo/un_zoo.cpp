/*
 * Extracts ZOO entries in two passes. The selection follows the next offsets from the first entry
 * named by the archive header and records the offset of each entry that matches FileSpec.
 * ExtractOne then reads each recorded entry again and decodes it. Method 0 is copied, 1 goes to
 * the ZOO LZW decoder and 2 to the static Huffman decoder with kLh5Params, and results are checked
 * with a 16-bit CRC.
 */
#include "archive/zoo/un_zoo.h"

#include "archive/decoders/static_huffman.h"
#include "archive/decoders/zoo_lzw.h"
#include "archive/messages.h"
#include "archive/zoo/zoo_header.h"

namespace archive {

namespace {

// Caps the selection walk at 4194304 entries.
constexpr int kMaxEntries = 1 << 22;
constexpr std::uint32_t kAttrArchive = 0x20;

bool ReadEntryAt(TFileStream32& in, std::int64_t pos, ZooEntry& z) {
  std::uint8_t b[kZooEntrySize];
  // A pos beyond the file size minus kZooEntrySize is refused, so a whole entry always remains to
  // be read.
  if (pos < 0 || pos > in.Size() - static_cast<std::int64_t>(kZooEntrySize) || !in.Seek(pos) ||
      !in.ReadExact(b, sizeof b))
    return false;
  z = ParseZooEntry(b);
  return true;
}

}  // namespace

TUnZoo::TUnZoo() = default;

void TUnZoo::ExtractEntries(TFileStream32& in) {
  std::uint8_t b[kZooArchiveHeaderSize];
  std::uint32_t first = 0;
  if (!in.Seek(0) || !in.ReadExact(b, sizeof b) || !ParseZooArchiveHeader(b, first)) return;
  std::int64_t pos = first;
  ZooEntry z;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    if (!ReadEntryAt(in, pos, z)) break;
    if (!z.tag_ok) RaiseError(ArchiveFile(), msgBadFileHeader);
    if (z.IsEnd()) break;
    if (MatchesFileSpec(PlatformName(z.name))) {
      TSelectionRecord record;
      record.header_offset = pos;
      SelectEntry(std::move(record), z.packed, z.unpacked, z.dos_stamp);
    }
    // Entries only point forward; one that points back would loop.
    if (z.next <= pos) break;
    pos = z.next;
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnZoo::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  ZooEntry z;
  if (!ReadEntryAt(in, record.header_offset, z) || z.IsEnd()) return;
  TEntryInfo info;
  info.stored_name = PlatformName(z.name);
  info.packed_size = z.packed;
  info.unpacked_size = z.unpacked;
  info.dos_stamp = z.dos_stamp;
  // Every ZOO entry gets the archive attribute 0x20; none is taken from the entry itself.
  info.attributes = kAttrArchive;
  info.crc_width = 16;
  if (!z.tag_ok) {
    ReportError(info.stored_name, "", msgBadFileHeader);
    return;
  }
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (z.method > 2) {
    // Ends the run; the entry is not counted and leaves no file behind.
    UnacceptEntry();
    RaiseError(EntryName(), msgUnsupportedMethod);
  }
  if (!OpenOutput()) return;
  DecodeData(in, z);
  FinishOutput();
  CheckCrc(16, z.crc);
}

void TUnZoo::DecodeData(TFileStream32& in, const ZooEntry& z) {
  // Data starts at the entry's data_offset, not where the header read left the stream.
  if (!in.Seek(z.data_offset)) {
    ReportError(EntryName(), "", msgUnexpectedEof);
    return;
  }
  if (z.method == 0) {
    if (!CopyStored(in, z.packed)) ReportError(EntryName(), "", msgUnexpectedEof);
    return;
  }
  EntrySource source(*this, in, z.packed);
  EntrySink sink(*this, z.unpacked);
  const DecodeStatus status =
      z.method == 1 ? DecodeZooLzw(source, sink) : DecodeStaticHuffman(source, sink, z.unpacked, kLh5Params);
  ReportDecodeStatus(status, msgInvalidCode);
}

}  // namespace archive

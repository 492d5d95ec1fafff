/*
 * Extracts LHA archives in two passes over the same header chain. The first pass parses each
 * header from the detected archive start and selects those whose names match the file spec,
 * recording each header's offset. The second pass parses each selected header again at that offset
 * and decodes its data: stored data is copied, method 1 uses the adaptive Huffman decoder, and
 * methods 4 to 7 use the static Huffman decoder with per-method parameters.
 */
#include "archive/lha/un_lha.h"

#include "archive/decoders/adaptive_huffman.h"
#include "archive/decoders/static_huffman.h"
#include "archive/lha/lha_header.h"
#include "archive/messages.h"
#include "archive/reader_support.h"
#include "archive/unix_time.h"

namespace archive {
namespace {

constexpr int kMaxEntries = 1 << 22;

// The selection and TEntryInfo take DOS stamps, so the Unix time of levels 2 and 3 is converted,
// while levels 0 and 1 already store one.
std::uint32_t EntryStamp(const LhaHeader& h) {
  return h.level >= 2 ? UnixTimeToDosStamp(h.stamp) : h.stamp;
}

}  // namespace

TUnLha::TUnLha() = default;

void TUnLha::ExtractEntries(TFileStream32& in) {
  std::int64_t pos = detect_.archive_start;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    LhaHeader h;
    const LhaHeaderResult r = ParseLhaHeader(ArchiveReaderAt(in, pos), h);
    if (r == LhaHeaderResult::BadCrc) ReportError(ArchiveFile(), "", msgHeaderCrcError);
    if (r == LhaHeaderResult::TooShort) ReportError(ArchiveFile(), "", msgBadFileHeader);
    if (r != LhaHeaderResult::Ok) break;
    const std::string name = PlatformName(h.name, h.utf8_name);
    // Every entry the listing shows is selected: one of a method without a
    // decoder here is refused when its turn comes (25326), never skipped
    // without a word.
    if (MatchesFileSpec(name)) {
      TSelectionRecord record;
      record.flags = h.attributes;
      record.header_offset = pos;
      SelectEntry(std::move(record), h.packed_size, h.unpacked_size, EntryStamp(h));
    }
    pos += static_cast<std::int64_t>(h.next_offset);
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnLha::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  LhaHeader h;
  // The header is parsed again from the recorded offset instead of being kept from the first pass,
  // and any result other than Ok here is reported as a bad header.
  if (ParseLhaHeader(ArchiveReaderAt(in, record.header_offset), h) != LhaHeaderResult::Ok) {
    ReportError(ArchiveFile(), "", msgBadFileHeader);
    return;
  }
  TEntryInfo info;
  info.stored_name = PlatformName(h.name, h.utf8_name);
  info.packed_size = h.packed_size;
  info.unpacked_size = h.unpacked_size;
  info.dos_stamp = EntryStamp(h);
  info.attributes = h.level >= 2 ? 0x20 : h.attributes;
  info.is_directory = h.IsDirectory();
  info.crc_width = 16;
  if (BeginEntry(info) != EntryStart::kWrite) return;

  // "-lh2-", "-lh3-" and ids that are not "-lh?-" have no decoder here: the
  // entry is reported and left out, and the walk goes on.
  const char method = h.MethodChar();
  if (method == 0 || method == '2' || method == '3') {
    RefuseEntry(msgUnsupportedMethod);
    return;
  }
  if (!OpenOutput()) return;
  // data_offset counts from the header's start, so the recorded header offset is added to reach
  // the packed data in the file.
  const std::int64_t data = record.header_offset + static_cast<std::int64_t>(h.data_offset);
  if (!in.Seek(data)) {
    FinishOutput();
    ReportError(info.stored_name, "", msgUnexpectedEof);
    CheckCrc(16, h.crc);
    return;
  }
  DecodeStatus status = DecodeStatus::Ok;
  if (method == '0') {
    // Stored data is copied up to the smaller of the two sizes, so a packed size larger than the
    // unpacked size does not copy more than the entry holds.
    if (!CopyStored(in, info.packed_size < info.unpacked_size ? info.packed_size : info.unpacked_size))
      status = DecodeStatus::UnexpectedEnd;
  } else {
    EntrySource source(*this, in, info.packed_size);
    EntrySink sink(*this, info.unpacked_size);
    if (method == '1') {
      status = DecodeAdaptiveHuffman(source, sink, h.unpacked_size);
    } else {
      static const StaticHuffmanParams kByMethod[] = {kLh4Params, kLh5Params, kLh6Params, kLh7Params};
      // The method character indexes the table from '4', so "-lh5-" gives index 1 and kLh5Params.
      status = DecodeStaticHuffman(source, sink, h.unpacked_size, kByMethod[method - '4']);
    }
  }
  FinishOutput();
  ReportDecodeStatus(status, msgBadHuffmanCode);
  CheckCrc(16, h.crc);
}

}  // namespace archive

#include "archive/arc/un_arc.h"

#include "archive/arc/arc_header.h"
#include "archive/decoders/arc_methods.h"
#include "archive/decoders/compress_lzw.h"
#include "archive/messages.h"

namespace archive {

namespace {

constexpr int kMaxEntries = 1 << 22;
constexpr std::uint8_t kFirstEndMethod = 31;
constexpr std::uint32_t kAttrArchive = 0x20;

std::int64_t DataStart(const DetectResult& d) { return d.type == atArcExe ? d.archive_start : 0; }

}  // namespace

TUnArc::TUnArc() = default;

void TUnArc::ExtractEntries(TFileStream32& in) {
  std::int64_t pos = DataStart(detect_);
  ArcHeader h;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    if (!ReadArcHeader(in, pos, h) || h.method == 0 || h.method >= kFirstEndMethod) break;
    if (h.IsFolder()) {
      // The folder's entries follow its header; they keep their bare names.
      pos += h.size;
      continue;
    }
    if (MatchesFileSpec(PlatformName(h.name))) {
      TSelectionRecord record;
      record.header_offset = pos;
      SelectEntry(std::move(record), h.packed, h.unpacked, h.dos_stamp);
    }
    pos += static_cast<std::int64_t>(h.size) + h.packed;
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnArc::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  ArcHeader h;
  if (!ReadArcHeader(in, record.header_offset, h) || h.method == 0 || h.method >= kFirstEndMethod) return;
  TEntryInfo info;
  info.stored_name = PlatformName(h.name);
  info.packed_size = h.packed;
  info.unpacked_size = h.unpacked;
  info.dos_stamp = h.dos_stamp;
  info.attributes = kAttrArchive;
  info.crc_width = 16;
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (h.method > 9) {
    RefuseEntry(msgUnsupportedMethod);
    return;
  }
  if (!OpenOutput()) return;
  in.Seek(record.header_offset + h.size);
  DecodeData(in, h);
  FinishOutput();
  CheckCrc(16, h.crc);
}

bool TUnArc::DecodeData(TFileStream32& in, const ArcHeader& h) {
  if (h.method <= 2) {
    const bool whole = CopyStored(in, h.packed);
    if (!whole) ReportError(EntryName(), "", msgUnexpectedEof);
    return whole;
  }
  EntrySource source(*this, in, h.packed);
  EntrySink sink(*this, h.unpacked);
  Rle90Sink runs(sink);
  DecodeStatus status = DecodeStatus::Ok;
  int data_error = msgInvalidCode;
  switch (h.method) {
    case 3: {
      std::uint8_t buf[32767];
      for (std::int64_t n; (n = source.Read(buf, sizeof buf)) > 0;)
        if (!runs.Write(buf, static_cast<std::size_t>(n))) break;
      break;
    }
    case 4:
      status = Unsqueeze(source, runs);
      data_error = msgInvalidDecodeTree;
      break;
    case 5:
      status = Uncrunch(source, sink, false);
      break;
    case 6:
    case 7:
      status = Uncrunch(source, runs, h.method == 7);
      break;
    case 8: {
      std::uint8_t width = 0;
      if (source.Read(&width, 1) != 1 || width != 12) {
        status = DecodeStatus::BadParameter;
        break;
      }
      status = DecodeCompressLzw(source, runs, CompressHeader{12, true, false});
      break;
    }
    default:  // 9
      status = DecodeCompressLzw(source, sink, CompressHeader{13, true, false});
      break;
  }
  if (!runs.Flush() && status == DecodeStatus::Ok) status = DecodeStatus::WriteError;
  return ReportDecodeStatus(status, data_error);
}

}  // namespace archive

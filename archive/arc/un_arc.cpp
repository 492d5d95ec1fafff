/*
 * Extracts ARC entries in two passes. A walk first selects the matching non-folder entries, keyed
 * by header offset; then each selected record's header is re-read and its data decoded. For each
 * entry a password is chosen by trial decodes before output opens. The garble key and position set
 * here are consumed by DecryptHook, which receives the bytes read from the archive.
 */
#include "archive/arc/un_arc.h"

#include "archive/arc/arc_header.h"
#include "archive/arc/arc_decode.h"
#include "archive/messages.h"

namespace archive {

namespace {

constexpr int kMaxEntries = 1 << 22;
constexpr std::uint8_t kFirstEndMethod = 31;
constexpr std::uint32_t kAttrArchive = 0x20;

// Only a self-extracting archive starts its entries at the detected offset; every other archive
// starts at 0.
std::int64_t DataStart(const DetectResult& d) { return d.type == atArcExe ? d.archive_start : 0; }

}  // namespace

TUnArc::TUnArc() = default;

void TUnArc::ExtractEntries(TFileStream32& in) {
  paths_.clear();
  ArcEntryWalk walk(in, DataStart(detect_));
  for (int n = 0; n < kMaxEntries && !IsCancelled() && walk.Next(); ++n) {
    // A folder's entries come with its name in front, as the listing shows
    // them; the folder itself is made by the entries inside it.
    const ArcHeader& h = walk.header();
    if (h.IsFolder()) continue;
    const std::string name = PlatformName(walk.path());
    if (MatchesFileSpec(name)) {
      TSelectionRecord record;
      record.header_offset = walk.offset();
      // The path with its folders is stored by offset because ExtractOne re-reads only the header,
      // which holds the bare name.
      paths_[walk.offset()] = name;
      SelectEntry(std::move(record), h.packed, h.unpacked, h.dos_stamp);
    }
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnArc::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  ArcHeader h;
  // The header is read again at the recorded offset. An end marker or a method of 31 or more
  // yields nothing.
  if (!ReadArcHeader(in, record.header_offset, h) || h.method == 0 || h.method >= kFirstEndMethod) return;
  TEntryInfo info;
  const auto path = paths_.find(record.header_offset);
  info.stored_name = path != paths_.end() ? path->second : PlatformName(h.name);
  info.packed_size = h.packed;
  info.unpacked_size = h.unpacked;
  info.dos_stamp = h.dos_stamp;
  info.attributes = kAttrArchive;
  info.crc_width = 16;
  if (BeginEntry(info) != EntryStart::kWrite) return;
  // Methods above 9 have no decoder here and are refused after BeginEntry.
  if (h.method > 9) {
    RefuseEntry(msgUnsupportedMethod);
    return;
  }
  const std::int64_t data_offset = record.header_offset + h.size;
  // The password search seeks and reads the entry's data, so it must run before the Seek below
  // returns the stream to the data start.
  garble_key_ = FindArcPassword(in, data_offset, h);
  // Resetting the position makes the first data byte XOR with the key's first byte.
  garble_position_ = 0;
  if (!OpenOutput()) return;
  in.Seek(data_offset);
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
  return ReportDecodeStatus(DecodeArcMethod(h.method, source, sink),
                            h.method == 4 ? msgInvalidDecodeTree : msgInvalidCode);
}

std::string TUnArc::FindArcPassword(TFileStream32& in, std::int64_t data_offset, const ArcHeader& h) {
  // An entry that already fits with no password is read ungarbled, even when passwords are given.
  if (Passwords.empty() || ArcPasswordFits(in, data_offset, h, "")) return "";
  for (const std::string& p : Passwords)
    if (!p.empty() && ArcPasswordFits(in, data_offset, h, p)) return p;
  return "";
}

void TUnArc::DecryptHook(std::uint8_t* data, std::size_t size) {
  UngarbleArc(garble_key_, garble_position_, data, size);
  garble_position_ += size;
}

}  // namespace archive

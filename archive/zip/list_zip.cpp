// Listing of ZIP and JAR archives: the central directory, or the local
// headers when there is none.
#include "archive/byte_io.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/zip/zip_names.h"
#include "archive/zip/zip_records.h"

namespace archive {

namespace {

// Numbers without a case here, such as 7, 10, 13 or anything above 14, list as "Unknown".
const char* ZipMethodName(int method) {
  switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 2: return "Reduced1";
    case 3: return "Reduced2";
    case 4: return "Reduced3";
    case 5: return "Reduced4";
    case 6: return "Imploded";
    case 8: return "Deflated";
    case 9: return "Deflate64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    default: return "Unknown";
  }
}

// The name as listed: read as UTF-8 or as OEM by the rule of zip_names.h.
template <typename Header>
std::string EntryName(const ListWalk& w, const Header& h) {
  const ZipNameText name = ZipEntryName(h.raw_name, h.name_crc, h.flags, h.extra);
  return w.Name(name.bytes, name.utf8);
}

bool IsDirName(const std::string& name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// Bit 0 of the general purpose flags marks encryption; the stamp has the date in its high word and
// the time in its low word, as ZipStamp builds it.
TArcEntry MakeEntry(const std::string& name, std::uint16_t flags, std::uint16_t method,
                    std::uint32_t stamp, std::uint32_t crc, std::uint32_t packed, std::uint32_t unpacked) {
  TArcEntry e;
  e.file_name = name;
  e.packed_size = packed;
  e.unpacked_size = unpacked;
  e.crc = crc;
  e.encrypted = (flags & 1) != 0;
  e.method = method;
  e.method_name = ZipMethodName(method);
  e.date = TArcCommon::DosStampToDateTime(stamp);
  return e;
}

void WalkCentral(ListWalk& w) {
  const DetectResult& d = w.detection();
  // With no local header at the archive start, every central entry outside atZipMV is reported as
  // a bad header, yet still listed.
  const bool bad_local = !(d.zip_flags & zhLocalAtStart) && d.type != atZipMV;
  std::int64_t pos = d.zip_central_offset;
  ZipCentralHeader h;
  while (!w.cancelled() && w.in().Seek(pos) && ReadZipCentral(w.in(), h)) {
    TArcEntry e = MakeEntry(EntryName(w, h), h.flags, h.method, h.dos_stamp,
                            h.crc, h.packed, h.unpacked);
    e.version_made = h.version_made;
    e.version_needed = h.version_needed;
    e.attributes = h.external & 0xFF;
    e.volume_num = h.disk;
    // The low byte of the external attributes holds the DOS attributes: 0x10 there, or a name
    // ending in / or \, makes a folder.
    const bool dir = (e.attributes & 0x10) != 0 || IsDirName(e.file_name);
    if (bad_local) w.Report(e.file_name, "", msgBadFileHeader);
    if (!w.Deliver(e, dir, ListWalk::Rule::kExtraction)) return;
    // ReadZipCentral stops before the comment, so the next record is found by sum: 46 + 10 name +
    // 0 extra + 5 comment puts it 61 bytes on.
    pos += 46 + static_cast<std::int64_t>(h.name_len) + h.extra_len + h.comment_len;
  }
}

void WalkLocal(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t marker[4];
  // A leading span marker is stepped over before the first local header.
  if (w.ReadAt(pos, marker, 4) && Get32(marker) == kZipSpanMarker) pos += 4;
  ZipLocalHeader h;
  while (!w.cancelled() && ReadZipLocal(w.in(), pos, h)) {
    TArcEntry e = MakeEntry(EntryName(w, h), h.flags, h.method, h.dos_stamp,
                            h.crc, h.packed, h.unpacked);
    e.version_needed = h.version_needed;
    e.attributes = IsDirName(e.file_name) ? 0x10 : 0x20;
    if (!w.Deliver(e, IsDirName(e.file_name))) return;
    // Sizes kept only in a data descriptor: the next header cannot be found.
    if ((h.flags & 0x08) && h.packed == 0) return;
    // h.packed counts any 12-byte encryption header, so data_offset plus it lands on the next
    // local header.
    pos = h.data_offset + h.packed;
  }
}

}  // namespace

void WalkZip(ListWalk& w) {
  const DetectResult& d = w.detection();
  // Both the central directory and the end record must be found. Otherwise the OnCorruptZipHeader
  // handler decides: cancel starts true, so the handler must clear it for the local walk to run.
  // With no handler, a message is reported and the local walk runs anyway.
  if (!(d.zip_flags & zhCentralFound) || !(d.zip_flags & zhEndFound)) {
    TArcCommon& l = w.component();
    if (l.OnCorruptZipHeader) {
      bool cancel = true;
      l.OnCorruptZipHeader(l, d.zip_flags, cancel);
      if (cancel) return;
    } else {
      w.Report(w.archive_file(), "OnCorruptZipHeader", msgEventNotAssigned);
    }
    WalkLocal(w);
    return;
  }
  WalkCentral(w);
}

}  // namespace archive

#include "archive/tar/un_tar.h"

#include "archive/messages.h"
#include "archive/tar/tar_header.h"
#include "archive/unix_time.h"

namespace archive {
namespace {

constexpr std::uint32_t kDirectoryMark = 1;

// Entry kinds written out: folders, and as plain files with the entry's
// data: files (old and ustar types), hard and symbolic links, character and
// block devices, FIFOs and contiguous files. Volume labels and the GNU
// long-name and extended-attribute records are stepped over.
bool IsExtractedType(char type) {
  switch (type) {
    case 0:
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      return true;
    default:
      return false;
  }
}

bool ReadBlock(TFileStream32& in, std::int64_t offset, std::uint8_t* block) {
  return in.Seek(offset) && in.ReadExact(block, kTarBlock);
}

}  // namespace

TUnTar::TUnTar() = default;

void TUnTar::ExtractEntries(TFileStream32& in) {
  std::uint8_t block[kTarBlock];
  std::int64_t pos = 0;
  while (!IsCancelled() && pos <= in.Size() - static_cast<std::int64_t>(kTarBlock) &&
         ReadBlock(in, pos, block)) {
    TarHeader h;
    if (!ParseTarHeader(block, h)) break;
    if (IsExtractedType(h.typeflag)) {
      const std::string name = PlatformName(h.name, h.utf8_name);
      if (MatchesFileSpec(name)) {
        TSelectionRecord r;
        r.flags = h.IsDirectory() ? kDirectoryMark : 0;
        r.header_offset = pos;
        const auto size = static_cast<std::int64_t>(h.size);
        SelectEntry(std::move(r), size, size, UnixTimeToDosStamp(h.mtime));
      }
    }
    const std::uint64_t next = NextTarHeader(static_cast<std::uint64_t>(pos), h.size);
    if (next > static_cast<std::uint64_t>(in.Size())) break;
    pos = static_cast<std::int64_t>(next);
  }
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnTar::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  std::uint8_t block[kTarBlock];
  TarHeader h;
  if (!ReadBlock(in, record.header_offset, block) || !ParseTarHeader(block, h)) {
    ReportError(ArchiveFile(), "", msgBadFileHeader);
    return;
  }
  TEntryInfo info;
  info.stored_name = PlatformName(h.name, h.utf8_name);
  info.packed_size = info.unpacked_size = static_cast<std::int64_t>(h.size);
  info.dos_stamp = UnixTimeToDosStamp(h.mtime);
  info.attributes = 0x20;
  info.is_directory = (record.flags & kDirectoryMark) != 0;
  info.crc_width = 0;
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (h.IsLink() && RefuseLinkOverExisting()) return;
  if (!OpenOutput()) return;
  const bool whole = in.Seek(record.header_offset + static_cast<std::int64_t>(kTarBlock)) &&
                     CopyStored(in, info.unpacked_size);
  FinishOutput();
  // TAR keeps no checksum of the data: the verdict is a pass, unless the
  // archive ended inside the entry's data.
  if (!whole) ReportError(info.stored_name, "", msgUnexpectedEof);
  VerdictWithoutCrc(whole);
}

}  // namespace archive

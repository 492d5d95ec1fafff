/*
 * Extracts the single member of a GZIP or compress file. ReadMember classifies the file by its
 * first bytes and fills a Member, OutputName derives the name to write, and ExtractEntries
 * selects, opens, decodes and finishes the entry. DecodeMember picks InflateGzipMembers or the
 * compress LZW decoder, both writing through MemberSink, which asks OnNestedTarFile whether a
 * written block that passes the TAR checksum test should be unpacked. ExtractNestedTar reads the
 * resulting flag after the output is finished and runs a TUnTar on the written file with this
 * run's settings and handlers.
 */
#include "archive/gzip/un_gzip.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "archive/decoders/compress_lzw.h"
#include "archive/gzip/gzip_header.h"
#include "archive/gzip/gzip_members.h"
#include "archive/messages.h"
#include "archive/tar/tar_header.h"
#include "archive/tar/un_tar.h"
#include "archive/unix_time.h"
#include "os/fs_write.h"
#include "os/temp_folder.h"

namespace archive {
namespace {

std::string BaseName(const std::string& path) {
  std::size_t p = path.find_last_of("\\/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// The extension with its dot ("" when none).
std::string Extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  std::size_t sep = name.find_last_of("\\/:");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  return name.substr(dot);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

struct TUnGZip::Member {
  GzipSignature signature = GzipSignature::None;
  GzipHeader header;           // GZIP only
  CompressHeader compress;     // compress only
  std::string name;            // stored name, or the archive's name less its extension
  std::uint32_t dos_stamp = 0;
  std::int64_t data_offset = 0;
  std::int64_t packed = 0;
  std::int64_t unpacked = 0;
};

// Writes a member's data through the run, testing blocks for a TAR header
// on the way (the nested-TAR hook).
class TUnGZip::MemberSink final : public ByteSink {
 public:
  explicit MemberSink(TUnGZip& run) : run_(run) {}
  bool Write(const std::uint8_t* data, std::size_t count) override {
    // Returning false stops InflateGzipMembers with WriteError.
    if (run_.IsCancelled()) return false;
    bool untar = false;
    // Each write of more than one TAR block whose start passes the TAR checksum asks the handler;
    // each call sets untar_requested_ anew, so the value left after decoding comes from the last
    // write.
    if (count > kTarBlock && TarChecksumMatches(data)) {
      if (run_.OnNestedTarFile) {
        run_.OnNestedTarFile(run_, run_.TargetPath(), untar);
      } else {
        // Without a handler the error is reported and untar stays false.
        run_.ReportError(run_.TargetPath(), "OnNestedTarFile", msgEventNotAssigned);
      }
    }
    run_.untar_requested_ = untar;
    run_.WriteOutput(data, count);
    return true;
  }

 private:
  TUnGZip& run_;
};

TUnGZip::TUnGZip() = default;

std::string TUnGZip::TempDir() const {
  // An empty setting, or one whose folder no longer exists, falls back to the system's temporary
  // folder.
  if (temp_dir_.empty() || !os::IsDirectory(temp_dir_)) return os::TempFolder();
  return temp_dir_;
}

void TUnGZip::SetTempDir(const std::string& dir) {
  std::string d = dir;
  if (!d.empty() && d.back() != '/' && d.back() != '\\') d.push_back(os::kPathSeparator);
  if (!d.empty() && !os::IsDirectory(d)) {
    if (ConfirmCreateTempDir && ConfirmCreateTempDir(d) && os::MakeDirs(d)) {
      temp_dir_ = d;
    } else {
      // A refusal, a missing handler or a failed creation clears the setting, so TempDir returns
      // the system's folder.
      temp_dir_.clear();
    }
    return;
  }
  temp_dir_ = d;
}

bool TUnGZip::ReadMember(TFileStream32& in, Member& m) {
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::int64_t>(in.Size(), kGzipMaxHeader)));
  // The header is read from offset 0 into memory, at most kGzipMaxHeader bytes, because
  // ParseGzipHeader works on a buffer; fewer than two bytes cannot hold a signature.
  if (head.size() < 2 || !in.Seek(0) || !in.ReadExact(head.data(), head.size())) return false;
  m.signature = ClassifyGzipSignature(head.data(), head.size());
  const std::string archive_name = BaseName(ArchiveFile());
  // E.g. "data.tar.gz" gives base "data.tar": only the last extension is removed.
  const std::string base = archive_name.substr(0, archive_name.size() - Extension(archive_name).size());
  const std::uint32_t file_stamp = ArchiveDosStamp();
  switch (m.signature) {
    case GzipSignature::None:
      return false;
    case GzipSignature::Gzip: {
      const GzipHeaderResult r = ParseGzipHeader(head.data(), head.size(), m.header);
      if (r == GzipHeaderResult::BadCrc) ReportError(ArchiveFile(), "", msgHeaderCrcError);
      if (r == GzipHeaderResult::Truncated) ReportError(ArchiveFile(), "", msgBadFileHeader);
      if (r != GzipHeaderResult::Ok) return false;
      m.name = m.header.has_name ? PlatformName(m.header.name, m.header.utf8_name) : base;
      m.dos_stamp = m.header.mtime ? UnixTimeToDosStamp(m.header.mtime) : file_stamp;
      m.data_offset = static_cast<std::int64_t>(m.header.size);
      m.packed = std::max<std::int64_t>(0, in.Size() - m.data_offset - 8);
      std::uint8_t tail[4];
      m.unpacked = in.Size() >= 4 && in.Seek(in.Size() - 4) && in.ReadExact(tail, 4) ? Get32(tail) : 0;
      return true;
    }
    case GzipSignature::Compress:
      ParseCompressHeader(head.data(), head.size(), m.compress);
      m.data_offset = 3;
      // Compress data starts after its 3-byte header; it then shares the naming of the other
      // signatures, which keep the archive's full name, extension included, and count the whole
      // file as both sizes.
      [[fallthrough]];
    case GzipSignature::Other:
      m.name = archive_name;
      m.dos_stamp = file_stamp;
      m.packed = m.unpacked = in.Size();
      return true;
  }
  return false;
}

std::string TUnGZip::OutputName(const Member& m) const {
  std::string name = m.name;
  const std::string ext = Lower(Extension(name));
  // E.g. "Backup.TGZ" becomes "Backup.tar"; a ".tar" name is kept as it is.
  if (ext == ".tgz") {
    name = name.substr(0, name.size() - ext.size()) + ".tar";
  } else if (ext != ".tar") {
    // A name ending in the archive's own extension loses it, e.g. a compress file "notes.z", named
    // after the archive, is written as "notes"; otherwise a GZIP member flagged as text gains
    // ".txt".
    if (!ext.empty() && ext == Lower(Extension(BaseName(ArchiveFile())))) {
      name = name.substr(0, name.size() - ext.size());
    } else if (m.signature == GzipSignature::Gzip && (m.header.flags & kGzText)) {
      name += ".txt";
    }
  }
  // On FAT16 every dot in the last path part except the final one becomes "_", e.g. "my.data.tar"
  // becomes "my_data.tar"; a name whose only dot leads it is left alone.
  if (VolumeFileSystem() == "FAT16") {
    const std::size_t sep = name.find_last_of("\\/");
    const std::size_t dot = name.rfind('.');
    const std::size_t from = sep == std::string::npos ? 0 : sep + 1;
    if (dot != std::string::npos && dot > from)
      std::replace(name.begin() + static_cast<std::ptrdiff_t>(from),
                   name.begin() + static_cast<std::ptrdiff_t>(dot), '.', '_');
  }
  return name;
}

void TUnGZip::ExtractEntries(TFileStream32& in) {
  untar_requested_ = false;
  nested_count_ = 0;
  Member m;
  if (IsCancelled() || !ReadMember(in, m)) return;
  // The listing shows the stored name (or the archive's name less its
  // extension): a FileSpec naming the member either way selects it.
  const std::string name = OutputName(m);
  if (!MatchesFileSpec(name) && !MatchesFileSpec(m.name)) return;
  SelectEntry(TSelectionRecord{}, m.packed, m.unpacked, m.dos_stamp);

  TEntryInfo info;
  info.stored_name = name;
  info.packed_size = m.packed;
  info.unpacked_size = m.unpacked;
  info.dos_stamp = m.dos_stamp;
  info.crc_width = 0;  // the decoders check the members' own CRCs
  // Any start other than kWrite ends the run with nothing written.
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (!OpenOutput()) RaiseError(TargetPath(), msgOpenError);
  const bool saved_translation = AsciiTranslation;
  // ASCII translation is turned off while decoding a GZIP member whose extra_flags has bit 0x02
  // set, and restored afterwards, also when decoding throws.
  if (m.signature == GzipSignature::Gzip && (m.header.extra_flags & 0x02)) AsciiTranslation = false;
  bool ok = false;
  try {
    ok = DecodeMember(in, m);
  } catch (...) {
    AsciiTranslation = saved_translation;
    throw;
  }
  AsciiTranslation = saved_translation;
  FinishOutput();
  VerdictWithoutCrc(ok);
  // Runs only after FinishOutput, on the file just written.
  if (untar_requested_) ExtractNestedTar();
}

bool TUnGZip::DecodeMember(TFileStream32& in, const Member& m) {
  const std::string& name = EntryName();
  if (m.signature == GzipSignature::Gzip) {
    if (m.header.flags & kGzEncrypted) {
      ReportError(name, "", msgPasswordProtected);
      return false;
    }
    if (m.header.method != 8) {
      ReportError(name, "", msgUnsupportedMethod);
      return false;
    }
    if (!in.Seek(m.data_offset)) return false;
    // The source is bounded by the rest of the file, so the inflater sees this member's data and
    // that of any members after it.
    EntrySource source(*this, in, in.Size() - m.data_offset);
    MemberSink sink(*this);
    GzipMembersResult r = InflateGzipMembers(source, sink);
    if (r.status == DecodeStatus::DataError) ReportError(name, "", msgDecompressionError);
    if (r.status == DecodeStatus::UnexpectedEnd) ReportError(name, "", msgUnexpectedEof);
    // A read or write error is not reported here but still makes the result false, as does any
    // member's CRC or size mismatch.
    return r.status == DecodeStatus::Ok && r.crc_ok;
  }
  if (m.signature == GzipSignature::Compress) {
    if (m.compress.reserved_bits) {
      ReportError(name, "", msgIncompleteCodeSet);
      return false;
    }
    if (!in.Seek(m.data_offset)) return false;
    EntrySource source(*this, in, in.Size() - m.data_offset);
    MemberSink sink(*this);
    DecodeStatus s = DecodeCompressLzw(source, sink, m.compress);
    if (s == DecodeStatus::DataError) ReportError(name, "", msgCorruptInput);
    return s == DecodeStatus::Ok;
  }
  ReportError(name, "", msgUnsupportedMethod);
  return false;
}

void TUnGZip::ExtractNestedTar() {
  TUnTar tar;
  tar.SetArchiveFile(TargetPath());
  tar.SetExtractDir(ExtractDir());
  // The nested run extracts into the same folder with the same selection, but ignores the stored
  // folders of the TAR.
  tar.FileSpec = FileSpec;
  tar.RecurseDirs = RecurseDirs;
  tar.UseStoredDirs = false;
  // Each handler is forwarded only when set, and always with this TUnGZip as the sender.
  tar.OnProgress = OnProgress ? [this](TArcCommon&, std::uint8_t f, std::uint8_t a) { OnProgress(*this, f, a); }
                              : TProgressEvent();
  tar.OnBegin = OnBegin ? [this](TArcCommon&, const std::string& n, int c, bool& x) { OnBegin(*this, n, c, x); }
                        : TBeginEvent();
  tar.OnEnd = OnEnd ? [this](TArcCommon&, const std::string& n, bool p) { OnEnd(*this, n, p); } : TEndEvent();
  tar.OnFileExists = OnFileExists ? [this](TArcCommon&, const std::string& n, std::string& nn,
                                           TOverwriteMode& mode) { OnFileExists(*this, n, nn, mode); }
                                  : TFileExistsEvent();
  nested_count_ = tar.Extract();
  // OnChangeArchive fires only when the TAR run extracted at least one entry.
  if (nested_count_ > 0 && OnChangeArchive) OnChangeArchive(*this, TargetPath(), atTar);
}

}  // namespace archive

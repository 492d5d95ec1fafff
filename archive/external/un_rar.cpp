/*
 * Extracts RAR archives by driving the RAR library one header at a time. PreScan first walks the
 * block headers itself and numbers every header that does not continue a file from an earlier
 * volume; the entries FileSpec selects go into wanted_. ExtractWithLibrary then opens the archive
 * in the library, counts its headers the same way, and only the numbers in wanted_ are written
 * through the run's output. The library's static callback finds this object through RunningScope
 * and answers volume changes (pre-scanning each new volume so wanted_ grows), passwords and data
 * blocks, which feed progress and the CRC verdict.
 */
#include "archive/external/un_rar.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "archive/external/ansi_library_path.h"
#include "archive/external/external_libraries.h"
#include "archive/external/running_component.h"
#include "archive/external/rar_headers.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "text/codepages.h"
#include "text/path_text.h"

#ifdef _WIN32
#include "os/win32_long_path.h"
#endif

namespace archive {

namespace {

using RunningScope = RunningComponent<TUnRar>;

// Closes the library's archive however the run ends.
class OpenArchive {
 public:
  OpenArchive(const RarLibrary& lib, RarHandle handle) : lib_(lib), handle_(handle) {}
  ~OpenArchive() {
    // A null handle means the library never opened the archive, so there is nothing to close.
    if (handle_) lib_.close_archive(handle_);
  }
  // Not copyable: a copy would close the same library handle a second time.
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  RarHandle get() const { return handle_; }

 private:
  const RarLibrary& lib_;
  RarHandle handle_;
};

constexpr std::uint8_t kUnixHost = 3;
constexpr std::uint32_t kUnixDirectoryMode = 0x4000;
// Size of the buffer the library fills with the archive comment when it opens the archive.
constexpr std::size_t kCommentBufferSize = 16384;
// Length the change-volume callback assumes for the library's volume-name buffer, counting its
// terminating NUL.
constexpr std::size_t kVolumeNameBuffer = 1024;

// The library's narrow entry points take destination names in the OEM code
// page (it converts them back itself). Empty when the path (UTF-8) has a
// character OEM cannot carry.
std::string LibraryPathName(const std::string& path) {
#ifdef _WIN32
  // Recode the name to OEM and then back to ANSI; a name that comes back different held a
  // character OEM cannot carry, so the result is empty.
  if (!text::PathFitsText(path)) return {};
  const std::string ansi = text::PathToText(path);
  const std::string oem = text::Recode(ansi, text::ToEncodingTable(text::CodePage::Oem866));
  if (text::Recode(oem, text::FromEncodingTable(text::CodePage::Oem866)) != ansi) return {};
  return oem;
#else
  return path;
#endif
}

// On Windows a library with the wide entry points takes every name as it is.
bool WideEntryPoints(const RarLibrary& lib) {
#ifdef _WIN32
  // Both wide entry points must be present; with only one of them the narrow forms are used.
  return lib.open_archive_ex && lib.process_file_w;
#else
  (void)lib;
  return false;
#endif
}

}  // namespace

struct TUnRar::Library {
  // The library calls a plain function, so the TUnRar being run is found through RunningScope (set
  // up in ExtractWithLibrary). Returning -1 asks the library to stop.
  static int LV_STDCALL Callback(unsigned msg, std::intptr_t, std::intptr_t p1, std::intptr_t p2) {
    TUnRar* running = RunningScope::Current();
    if (!running) return -1;
    try {
      return running->OnCallback(msg, p1, p2);
    } catch (...) {
      // Nothing may unwind through the library.
      return -1;
    }
  }
};

// Codes with no case here give 0. Callers then either fall back to a general message (the open
// error) or report nothing.
int TUnRar::ResultMessage(int code) {
  switch (code) {
    case 10: return msgEofNotFound;
    case 11: return msgOutOfMemory;
    case 12: return msgBadBlock;
    case 13:
    case 14: return msgUnsupportedArcType;
    case 15: return msgOpenError;
    case 16:
    case 19: return msgWriteError;
    case 17: return msgCloseError;
    case 18: return msgReadError;
    case 21: return msgBrokenVolumeChain;
    case 22: return msgInvalidPassword;
    default: return 0;
  }
}

// PreScan must run first, because it fills wanted_ and next_ordinal_ for the first volume. Folders
// stored in that volume are made before extraction and the list is cleared, so the second
// MakeStoredDirs only creates those found by pre-scans of later volumes.
void TUnRar::ExtractEntries(TFileStream32&) {
  const RarLibrary* lib = RarLibraryEntries();
  if (!lib) RaiseError(ArchiveFile(), msgUnrarNotFound);
  wanted_.clear();
  next_ordinal_ = 0;
  dirs_to_create_.clear();
  if (!PreScan(ArchiveFile(), true)) RaiseError(ArchiveFile(), msgOpenError);
  MakeStoredDirs(dirs_to_create_);
  dirs_to_create_.clear();
  ExtractWithLibrary(*lib);
  // Folders of the volumes the library went on into.
  MakeStoredDirs(dirs_to_create_);
}

bool TUnRar::PreScan(const std::string& volume, bool first_volume) {
  TFileStream32 in;
  if (!in.Open(volume)) return false;
  // The detected start offset applies only to the volume the run began with; later volumes are
  // walked from offset 0.
  const std::int64_t start = first_volume ? Detection().archive_start : 0;
  WalkRarHeaders(in, start, [&](const RarFileHeader& h) {
    if (IsCancelled()) return false;
    if (h.continued) {
      // Counted with its first part; the library reports it only when the
      // run starts in this volume.
      if (first_volume) return true;
      // The last pre-scanned continuing part supplies the whole file's CRC, which
      // ExtractWithLibrary uses for an entry split into the next volume.
      continued_crc_ = h.crc;
      continued_crc_seen_ = true;
      return true;
    }
    // Directories and entries that fail the mask still take a number, so the numbering stays in
    // step with the headers the library reports.
    const std::int64_t ordinal = next_ordinal_++;
    const std::string name = PlatformName(h.name, h.utf8_name);
    if (h.directory) {
      if (CreateStoredDirs) dirs_to_create_.push_back(name);
      return true;
    }
    if (!MatchesFileSpec(name)) return true;
    TSelectionRecord record;
    record.header_offset = ordinal;
    SelectEntry(std::move(record), h.packed_size, h.unpacked_size, h.dos_stamp);
    return true;
  });
  in.Close();
  wanted_.clear();
  // wanted_ is rebuilt from the whole selection, so entries from earlier volumes stay wanted after
  // a later pre-scan.
  for (const TSelectionRecord& r : Selection()) wanted_.insert(r.header_offset);
  return true;
}

void TUnRar::ExtractWithLibrary(const RarLibrary& lib) {
  const bool wide = WideEntryPoints(lib);
  // An empty ANSI name is fatal only without the wide entry points; otherwise the wide name set
  // below carries the path.
  std::string arc_name = ToAnsiLibraryPath(ArchiveFile());
  if (arc_name.empty() && !wide) RaiseError(ArchiveFile(), msgOpenError);
  std::vector<char> comment(kCommentBufferSize);
  // Must be in place before set_callback, because every callback looks up this object through it.
  // It stays for the rest of the library work.
  RunningScope scope(this);
  RarHandle handle = nullptr;
  unsigned open_result = 0;
  // Both open records share these fields.
  auto fill = [&](auto& open) {
    open.arc_name = arc_name.data();
    open.open_mode = kRarOpenExtract;
    open.cmt_buf = comment.data();
    open.cmt_buf_size = static_cast<unsigned>(comment.size());
  };
  if (!wide) {
    RarOpenArchiveRecord open{};
    fill(open);
    handle = lib.open_archive(&open);
    open_result = open.open_result;
  }
#ifdef _WIN32
  else {
    std::wstring arc_name_w = os::PathToWide(ArchiveFile());
    RarOpenArchiveRecordEx open{};
    fill(open);
    open.arc_name_w = arc_name_w.data();
    handle = lib.open_archive_ex(&open);
    open_result = open.open_result;
  }
#endif
  // Declared before any error can be raised, so the handle is closed on every exit path.
  OpenArchive archive(lib, handle);
  if (!archive.get() || open_result != 0) {
    const int id = ResultMessage(static_cast<int>(open_result));
    RaiseError(ArchiveFile(), id ? id : msgOpenError);
  }
  lib.set_callback(archive.get(), &Library::Callback, testing_ ? 1 : 0);

  RarHeaderRecord header{};
  // A first header that cannot be read ends the run with one reported error; the archive is closed
  // as the function returns.
  if (lib.read_header(archive.get(), &header) != 0) {
    ReportError(ArchiveFile(), "", msgBadFileHeader);
    return;
  }
  int done = 0;
  std::int64_t ordinal = 0;
  for (;;) {
    const std::string name =
        PlatformName(std::string(header.file_name, strnlen(header.file_name, sizeof header.file_name)));
    const bool unix_host = header.host_os == kUnixHost;
    const bool continued = (header.flags & kRarSplitBefore) != 0;
    // Ordinals are counted exactly as PreScan numbered them: continuing parts are not counted and
    // are never in the selection.
    const bool in_selection = !continued && wanted_.count(ordinal) != 0;
    if (!continued) ++ordinal;
    int result = 0;
    // Unix directory entries, unselected entries and names the file spec no longer matches are all
    // stepped over with kRarSkip.
    if ((unix_host && (header.file_attr & kUnixDirectoryMode)) || !in_selection || !MatchesFileSpec(name)) {
      result = lib.process_file(archive.get(), kRarSkip, nullptr, nullptr);
    } else {
      ++done;
      TEntryInfo e;
      e.stored_name = name;
      e.packed_size = header.pack_size;
      e.unpacked_size = header.unp_size;
      e.dos_stamp = header.file_time;
      e.attributes = unix_host ? 0x20 : header.file_attr;
      e.is_directory = !unix_host && (header.file_attr & 0x10) != 0;
      e.encrypted = (header.flags & 0x04) != 0;
      switch (BeginEntry(e)) {
        case EntryStart::kSkipped:
          result = lib.process_file(archive.get(), kRarSkip, nullptr, nullptr);
          break;
        case EntryStart::kDirectory:
          // A stored directory is stepped over with the test operation, so the library writes no
          // file for it.
          result = lib.process_file(archive.get(), kRarTest, nullptr, nullptr);
          break;
        case EntryStart::kWrite: {
          std::string dest = wide ? TargetPath() : LibraryPathName(TargetPath());
          // The narrow entry points cannot carry this target name, so the entry is refused and
          // skipped.
          if (dest.empty()) {
            RefuseEntry(msgOpenError);
            result = lib.process_file(archive.get(), kRarSkip, nullptr, nullptr);
            break;
          }
          const std::string path = OpenLibraryOutput();
          if (path.empty()) {
            result = lib.process_file(archive.get(), kRarSkip, nullptr, nullptr);
            break;
          }
          // Cleared before processing, so only a volume change during this file's processing can
          // supply a continued CRC.
          continued_crc_seen_ = false;
          const int operation = testing_ ? kRarTest : kRarExtract;
#ifdef _WIN32
          if (wide) {
            std::wstring dest_w = os::PathToWide(path);
            result = lib.process_file_w(archive.get(), operation, nullptr, dest_w.data());
          } else
#endif
          {
            // The library writes to the path OpenLibraryOutput returned, not to TargetPath.
            dest = LibraryPathName(path);
            result = lib.process_file(archive.get(), operation, nullptr, dest.data());
          }
          const bool written = result == 0 && LibraryOutputWritten();
          const bool split = (header.flags & kRarSplitAfter) != 0;
          // For a file split into the next volume, the header CRC covers only this part. The
          // whole-file CRC comes from the continuing part's header, which was pre-scanned during
          // the volume change.
          const std::uint32_t whole_crc = split && continued_crc_seen_ ? continued_crc_ : header.file_crc;
          // A file the library did not finish cannot pass, whatever its CRC.
          const bool pass = written ? CheckCrc(32, whole_crc) : VerdictWithoutCrc(false);
          if (!pass) UnacceptEntry();
          break;
        }
      }
    }
    // Any nonzero result stops the loop. A message is reported only for codes that ResultMessage
    // maps.
    if (result != 0) {
      if (const int id = ResultMessage(result)) ReportError(name, "", id);
      break;
    }
    // Without a way to the next volume nothing after the selected entries
    // can be wanted; with one, later volumes may still hold some.
    if (IsCancelled() || (done >= static_cast<int>(wanted_.size()) && !OnNextVolume)) break;
    // A header that cannot be read (including at the end of the archive) ends the loop normally.
    if (lib.read_header(archive.get(), &header) != 0) break;
  }
}

int TUnRar::OnCallback(unsigned msg, std::intptr_t p1, std::intptr_t p2) {
  switch (msg) {
    case kRarChangeVolume: {
      char* buffer = reinterpret_cast<char*>(p1);
      if (OnNextVolume && buffer) {
        std::string next = FromAnsiLibraryPath(std::string(buffer, strnlen(buffer, kVolumeNameBuffer)));
        bool cancel = true;
        OnNextVolume(*this, next, std::to_string(VolumeNumber() + 1), os::PathExists(next), cancel);
        const std::string library_next = ToAnsiLibraryPath(next);
        // The new name must be representable in ANSI, exist, and fit the buffer with its NUL: 1023
        // characters fit in 1024, and 1024 do not.
        if (!cancel && !library_next.empty() && library_next.size() < kVolumeNameBuffer && os::PathExists(next)) {
          if (!PreScan(next, false)) {
            ReportError(next, "", msgOpenError);
            cancelled_ = true;
            return -1;
          }
          // Copies the terminating NUL as well, so the library reads the new volume name whole.
          std::memcpy(buffer, library_next.c_str(), library_next.size() + 1);
          return 0;
        }
      }
      // Any other outcome, including a refused or missing volume, cancels the run, and -1 stops
      // the library.
      cancelled_ = true;
      return -1;
    }
    case kRarProcessData:
      // Returning -1 from the data callback is how a cancel reaches the library during a file.
      if (IsCancelled()) return -1;
      CountLibraryData(reinterpret_cast<const std::uint8_t*>(p1), static_cast<std::size_t>(p2));
      return 0;
    case kRarNeedPassword: {
      char* buffer = reinterpret_cast<char*>(p1);
      const std::size_t size = p2 > 0 ? static_cast<std::size_t>(p2) : 0;
      if (!OnGetPassword) {
        ReportError(EntryName(), "", msgInvalidPassword);
        return 0;
      }
      std::string password = Password;
      if (password.empty()) {
        bool try_again = true;
        OnGetPassword(*this, EntryName(), password, try_again);
        if (!try_again) password.clear();
      }
      if (buffer && size > 0) {
        // Truncated to leave room for the NUL. With a 128-byte buffer and a 200-character
        // password, 127 bytes are copied and buffer[127] is set to 0.
        const std::size_t n = std::min(password.size(), size - 1);
        std::memcpy(buffer, password.data(), n);
        buffer[n] = '\0';
      }
      return 0;
    }
    default:
      // Wide-character forms and other questions keep the library's defaults:
      // it then asks again in the forms above.
      return 0;
  }
}

}  // namespace archive

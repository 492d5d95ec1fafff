#include "archive/external/un_cab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/external/cab_file_handler.h"
#include "archive/external/external_libraries.h"
#include "archive/external/running_component.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "os/path.h"

namespace archive {

namespace {

TUnCab* Running() { return RunningComponent<TUnCab>::Current(); }

// File attributes of a notice beyond the DOS ones: 0x40 asks for the file to
// be run after extraction (never done), 0x80 marks a UTF-8 name.
constexpr std::uint16_t kCabAttrNameIsUtf8 = 0x80;
constexpr std::uint16_t kCabAttrKept = 0x01 | 0x02 | 0x04 | 0x10 | 0x20;
constexpr std::uint16_t kCabAttrDirectory = 0x10;
// Strings the library hands over are its own buffers of at most 256 bytes;
// a longer one is cut rather than read on.
constexpr std::size_t kMaxLibraryString = 1024;

std::string LibraryString(const char* s) {
  return s ? std::string(s, strnlen(s, kMaxLibraryString)) : std::string();
}

}  // namespace

ECabinetError::ECabinetError(int code, int type)
    : std::runtime_error([&] {
        char text[64];
        std::snprintf(text, sizeof text, "Cabinet error %d (type %d)", code, type);
        return std::string(text);
      }()),
      code_(code),
      type_(type) {}

// The C callbacks. Nothing may unwind through the library: every exception is
// kept for the run (rethrown when the library call returns) and the library
// is told to stop.
struct TUnCab::Library {
  static void* LV_CDECL Alloc(std::uint32_t size) { return std::malloc(size ? size : 1); }
  static void LV_CDECL Free(void* memory) { std::free(memory); }

  static std::intptr_t LV_CDECL Open(char* file, int oflag, int) {
    try {
      return file ? CabinetFiles().Open(LibraryString(file), oflag) : kCabBadHandle;
    } catch (...) {
      Keep();
      return kCabBadHandle;
    }
  }
  static std::uint32_t LV_CDECL Read(std::intptr_t hf, void* buffer, std::uint32_t count) {
    try {
      return CabinetFiles().Read(hf, buffer, count);
    } catch (...) {
      Keep();
      return kCabIoFailed;
    }
  }
  static std::uint32_t LV_CDECL Write(std::intptr_t hf, void* data, std::uint32_t count) {
    try {
      return CabinetFiles().Write(hf, data, count);
    } catch (...) {
      Keep();
      return kCabIoFailed;
    }
  }
  static int LV_CDECL Close(std::intptr_t hf) {
    try {
      return CabinetFiles().Close(hf);
    } catch (...) {
      Keep();
      return -1;
    }
  }
  static std::int32_t LV_CDECL Seek(std::intptr_t hf, std::int32_t distance, int origin) {
    try {
      return CabinetFiles().Seek(hf, distance, origin);
    } catch (...) {
      Keep();
      return -1;
    }
  }
  static std::intptr_t LV_CDECL Notify(int type, CabNotification* notification) {
    TUnCab* running = Running();
    if (!running || !notification) return -1;
    try {
      return running->OnNotify(type, *notification);
    } catch (...) {
      Keep();
      return -1;
    }
  }

  static void Keep() {
    if (TUnCab* running = Running()) running->KeepFailure(std::current_exception());
  }
};

namespace {

// Marks the component as the running one and leaves no handle behind.
class RunningScope {
 public:
  explicit RunningScope(TUnCab* run) : running_((CabinetFiles().Reset(), run)) {}
  ~RunningScope() { CabinetFiles().Reset(); }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  RunningComponent<TUnCab> running_;
};

}  // namespace

TUnCab::TUnCab() = default;

TUnCab::~TUnCab() {
  // A context outlives no library: after the libraries are released it is
  // gone with its module.
  if (context_ && context_lib_ && CabLibraryEntries() == context_lib_) context_lib_->destroy(context_);
}

void TUnCab::KeepFailure(std::exception_ptr failure) {
  if (!failure_) failure_ = failure;
}

void TUnCab::CheckErrorRecord(const CabErrorRecord& error) {
  switch (error.erf_oper) {
    case kCabErrorNone:
    case kCabErrorUserAbort:
      return;
    case kCabErrorCorrupt:
      ReportError(ArchiveFile(), "", msgCorruptInput);
      return;
    default:
      throw ECabinetError(error.erf_oper, error.erf_type);
  }
}

void TUnCab::ExtractEntries(TFileStream32&) {
  const CabLibrary* lib = CabLibraryEntries();
  if (!lib) RaiseError(ArchiveFile(), msgCabinetNotFound);
  RunningScope scope(this);
  failure_ = nullptr;
  output_ = 0;
  first_cabinet_ = true;
  wanted_.clear();
  confirmed_.clear();

  if (!context_) {
    error_ = {};
    context_ = lib->create(&Library::Alloc, &Library::Free, &Library::Open, &Library::Read, &Library::Write,
                           &Library::Close, &Library::Seek, static_cast<int>(CpuType) - 1, &error_);
    if (context_) context_lib_ = lib;
    CheckErrorRecord(error_);
    if (!context_) RaiseError(ArchiveFile(), msgOutOfMemory);
  }

  const std::string first = ArchiveFile();
  if (!os::PathExists(first) || !IsCabinet(*lib, first)) return;

  CopyPass(*lib, first, Pass::kCount);
  for (const TSelectionRecord& r : Selection()) wanted_.insert(r.header_offset);

  std::vector<std::string> visited;
  std::string cabinet = first;
  for (;;) {
    visited.push_back(cabinet);
    CopyPass(*lib, cabinet, Pass::kExtract);
    first_cabinet_ = false;
    if (IsCancelled() || volume_refused_) break;
    const std::string next = NextCabinet(cabinet);
    if (next.empty()) break;
    bool seen = false;
    for (const std::string& v : visited) seen = seen || os::SameFile(next, v);
    if (seen) break;
    cabinet = next;
  }
}

bool TUnCab::IsCabinet(const CabLibrary& lib, const std::string& path) {
  TStreamCabinetFileHandler& files = CabinetFiles();
  const std::intptr_t hf = files.Open(path, kCabOpenBinary);
  if (hf == kCabBadHandle) RaiseError(path, msgOpenError);
  CabCabinetInfo info{};
  error_ = {};
  const bool cabinet = lib.is_cabinet(context_, hf, &info) != 0;
  if (files.Close(hf) != 0) RaiseError(path, msgCloseError);
  if (failure_) std::rethrow_exception(failure_);
  CheckErrorRecord(error_);
  return cabinet;
}

void TUnCab::CopyPass(const CabLibrary& lib, const std::string& cabinet, Pass pass) {
  pass_ = pass;
  ordinal_ = 0;
  cabinet_info_seen_ = false;
  next_name_.clear();
  next_disk_.clear();
  next_path_.clear();
  pass_number_ = reading_number_ = 0;
  volume_refused_ = false;
  // Our own reading of the records, to check what the library takes on trust.
  directory_ = CabDirectory{};
  record_ = 0;
  {
    TFileStream32 records;
    if (records.Open(cabinet)) ReadCabDirectory(records, directory_);
  }
  std::string folder = os::FolderOf(cabinet);
  std::string name = cabinet.substr(folder.size());
  error_ = {};
  lib.copy(context_, name.data(), folder.data(), 0, &Library::Notify, nullptr, nullptr);
  if (failure_) {
    const std::exception_ptr failure = failure_;
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
  EndOpenEntry();
  CheckErrorRecord(error_);
}

std::string TUnCab::NextCabinet(const std::string& cabinet) {
  if (next_name_.empty()) return {};
  std::string next = os::FolderOf(cabinet) + next_name_;
  if (os::SameFile(next, cabinet)) return {};
  // A cabinet the user already named in this run (a file ran on into it) is
  // not asked for again.
  auto known = confirmed_.find(next_name_);
  if (known != confirmed_.end()) {
    next = known->second;
  } else {
    if (!AskNextVolume(next, pass_number_ + 2)) return {};
    confirmed_[next_name_] = next;
  }
  return os::SameFile(next, cabinet) ? std::string() : next;
}

std::intptr_t TUnCab::OnNotify(int type, CabNotification& n) {
  switch (type) {
    case kCabCabinetInfo:
      reading_number_ = n.i_cabinet;
      if (!cabinet_info_seen_) {
        cabinet_info_seen_ = true;
        next_name_ = LibraryString(n.psz1);
        next_disk_ = LibraryString(n.psz2);
        next_path_ = LibraryString(n.psz3);
        pass_number_ = n.i_cabinet;
      }
      return IsCancelled() ? -1 : 0;
    case kCabCopyFile:
      return OnCopyFile(n);
    case kCabCloseFileInfo:
      return OnCloseFile(n);
    case kCabNextCabinet:
      return OnNextCabinet(n);
    case kCabPartialFile:
      ++record_;  // a file continued from the previous cabinet has its record too
      return IsCancelled() ? -1 : 0;
    case kCabEnumerate:
    default:
      return IsCancelled() ? -1 : 0;
  }
}

bool TUnCab::NextRecordIsSound(const std::string& name) {
  const std::vector<CabFileRecord>& files = directory_.files;
  const std::size_t at = record_++;
  if (at < files.size() && files[at].name == name) return files[at].sound;
  for (const CabFileRecord& f : files)
    if (f.name == name) return f.sound;
  // A file whose record we could not read (a name running past the end, a
  // cabinet cut short): the library's own checks decide.
  return true;
}

std::intptr_t TUnCab::OnCopyFile(const CabNotification& n) {
  const std::int64_t ordinal = ordinal_++;
  const std::string raw = LibraryString(n.psz1);
  const std::string name = PlatformName(raw, (n.attribs & kCabAttrNameIsUtf8) != 0);
  const std::int64_t size = n.cb > 0 ? n.cb : 0;
  const std::uint32_t stamp = (static_cast<std::uint32_t>(n.date) << 16) | n.time;
  // A record that does not hold up (a folder index past the folders, say)
  // is refused here, whatever the library would make of it.
  const bool sound = NextRecordIsSound(raw);

  if (pass_ == Pass::kCount) {
    if (IsCancelled()) return -1;
    if (MatchesFileSpec(name)) {
      if (!sound) {
        ReportError(name, "", msgBadFileHeader);
        return 0;
      }
      TSelectionRecord record;
      record.header_offset = ordinal;
      SelectEntry(std::move(record), size, size, stamp);
    }
    return 0;  // counted, not copied
  }

  if (IsCancelled()) return 0;
  if (first_cabinet_ && !wanted_.count(ordinal)) return 0;
  // The one named entry was chosen among those of the first cabinet.
  if (!first_cabinet_ && NamedEntryOnly && !wanted_.empty()) return 0;
  if (!MatchesFileSpec(name)) return 0;
  if (!sound) {
    // Only later cabinets get here: the first one's were never selected.
    ReportError(name, "", msgBadFileHeader);
    return 0;
  }

  TEntryInfo e;
  e.stored_name = name;
  e.packed_size = size;
  e.unpacked_size = size;
  e.dos_stamp = stamp;
  e.attributes = n.attribs & kCabAttrKept;
  e.is_directory = (n.attribs & kCabAttrDirectory) != 0;
  e.crc_width = 0;  // nothing to check against: complete is a pass
  if (BeginEntry(e) != EntryStart::kWrite) return 0;
  if (!OpenOutput()) {
    // Reported; nothing after it is extracted either.
    cancelled_ = true;
    return 0;
  }
  output_size_ = size;
  output_written_ = 0;
  output_failed_ = false;
  output_ = CabinetFiles().OpenSink(
      [this](const std::uint8_t* data, std::size_t count) { return WriteEntryData(data, count); });
  return output_;
}

bool TUnCab::WriteEntryData(const std::uint8_t* data, std::size_t size) {
  // Never more than the cabinet announced for the file.
  if (output_failed_ || static_cast<std::int64_t>(size) > output_size_ - output_written_) {
    output_failed_ = true;
    return false;
  }
  output_failed_ = true;  // until the write returns (it raises on failure)
  WriteOutput(data, size);
  output_failed_ = false;
  output_written_ += static_cast<std::int64_t>(size);
  return true;
}

std::intptr_t TUnCab::OnCloseFile(const CabNotification& n) {
  if (output_ == 0 || n.hf != output_) return 1;
  CabinetFiles().Close(output_);
  output_ = 0;
  FinishOutput();
  const bool written = !output_failed_ && output_written_ == output_size_;
  VerdictWithoutCrc(written);
  return 1;
}

void TUnCab::EndOpenEntry() {
  if (output_ == 0) return;
  CabinetFiles().Close(output_);
  output_ = 0;
  FinishOutput();
  VerdictWithoutCrc(false);
}

std::intptr_t TUnCab::OnNextCabinet(const CabNotification& n) {
  // The counting pass declines every file, so it never needs another cabinet.
  if (pass_ == Pass::kCount || IsCancelled()) return -1;
  const std::string name = LibraryString(n.psz1);
  const std::string expected = LibraryString(n.psz3) + name;
  const bool retry = n.fdie != kCabErrorNone;  // the last answer was not the right cabinet
  auto known = confirmed_.find(name);
  std::string next = expected;
  if (known != confirmed_.end() && !retry) {
    next = known->second;
  } else {
    if (!AskNextVolume(next, reading_number_ + 2) ||
        (retry && known != confirmed_.end() && known->second == next)) {
      volume_refused_ = true;
      return -1;
    }
    confirmed_[name] = next;
  }
  CabinetFiles().Redirect(expected, next);
  return 0;
}

}  // namespace archive

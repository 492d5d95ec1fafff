#include "archive/external/un_ace.h"

#include <cstring>
#include <utility>
#include <vector>

#include "archive/external/ace_headers.h"
#include "archive/external/ansi_library_path.h"
#include "archive/external/ace_records.h"
#include "archive/external/external_libraries.h"
#include "archive/external/running_component.h"
#include "archive/messages.h"
#include "archive/safe_path.h"
#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/temp_folder.h"

namespace archive {

namespace {

using RunningScope = RunningComponent<TUnACE>;

// The three limits of the initialisation record.
constexpr AceUlong kMaxArchiveTestBytes = 0x1FFFF;
constexpr AceUlong kMaxFileBufSize = 0x2FFFF;
constexpr AceUlong kCommentBufSize = 8191;
// Names and passwords the library hands over are read no further than this.
constexpr std::size_t kMaxLibraryString = 4096;
// The library reads at most this many password characters.
constexpr std::size_t kMaxPassword = 56;

std::string LibraryString(const char* s) {
  return s ? std::string(s, strnlen(s, kMaxLibraryString)) : std::string();
}

std::string ParentOf(const std::string& path) {
  const std::size_t p = path.find_last_of(os::kPathSeparator);
  return p == std::string::npos ? std::string() : path.substr(0, p);
}

// The stored name as the library joins it to its destination folder: with
// the folders, or without them when it is told to exclude paths.
std::string LibraryRelativeName(const std::string& name, bool keep_dirs) {
  if (keep_dirs) return name;
  const std::size_t p = name.find_last_of(os::kPathSeparator);
  return p == std::string::npos ? name : name.substr(p + 1);
}

// Something is at `path`, a dangling link included.
bool Occupied(const std::string& path) { return os::PathExists(path) || os::IsLink(path); }

// A name free for a file moved out of the way of `path`.
std::string AsideName(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = path + ".$ace" + std::to_string(n);
    if (!Occupied(candidate)) return candidate;
  }
  return {};
}

void RemoveFile(const std::string& path) {
  if (os::IsLink(path))
    os::RemoveLinkEntry(path);
  else if (os::PathExists(path) && !os::IsDirectory(path))
    os::DeleteFileForced(path);
}

}  // namespace

struct TUnACE::Library {
  // Nothing may unwind through the library: an exception ends the operation.
  template <class Fn>
  static int Guard(Fn&& fn) {
    TUnACE* running = RunningScope::Current();
    if (!running) return kAceAnswerCancel;
    try {
      return fn(*running);
    } catch (...) {
      return kAceAnswerCancel;
    }
  }
  static int LV_STDCALL Info(AceInfoCallbackRecord*) {
    return Guard([](TUnACE& run) { return run.IsCancelled() ? kAceAnswerCancel : kAceAnswerOk; });
  }
  static int LV_STDCALL Error(AceErrorCallbackRecord* error) {
    return Guard([error](TUnACE& run) { return run.AnswerError(error); });
  }
  static int LV_STDCALL Request(AceRequestCallbackRecord* request) {
    return Guard([request](TUnACE& run) { return run.AnswerRequest(request); });
  }
  static int LV_STDCALL State(AceStateCallbackRecord* state) {
    return Guard([state](TUnACE& run) { return run.AnswerState(state); });
  }
};

int TUnACE::ResultMessage(int code) {
  switch (code) {
    case kAceResultMemory: return msgOutOfMemory;
    case kAceResultDiskFull: return msgDiskFull;
    case kAceResultNotFound:
    case kAceResultOpen: return msgOpenError;
    case kAceResultRead: return msgReadError;
    case kAceResultWrite: return msgWriteError;
    default: return 0;
  }
}

int TUnACE::ErrorMessage(std::uint32_t code) {
  switch (code) {
    case kAceErrorMemory: return msgOutOfMemory;
    case kAceErrorArchiveBroken: return msgBadFileHeader;
    case kAceErrorIsNotAnArchive: return msgUnsupportedArcType;
    case kAceErrorOpenArchiveRead: return msgOpenError;
    case kAceErrorReadArchive: return msgReadError;
    case kAceErrorWrite: return msgWriteError;
    case kAceErrorOpenWrite:
    case kAceErrorCreationNameInUse:
    case kAceErrorOverwriteDelete: return msgOpenError;
    case kAceErrorCreation: return msgCreateError;
    case kAceErrorMethod: return msgUnsupportedMethod;
    case kAceErrorExtractSpace: return msgNotEnoughSpace;
    default: return 0;
  }
}

void TUnACE::ExtractEntries(TFileStream32&) {
  const AceLibrary* lib = AceLibraryEntries();
  if (!lib) {
    ReportError(ArchiveFile(), "", msgAceNotFound);
    return;
  }
  ExtractWithLibrary(*lib);
}

bool TUnACE::PreScan(const std::string& volume, bool first_volume) {
  TFileStream32 in;
  if (!in.Open(volume)) return false;
  if (first_volume) scanned_names_.clear();
  const std::size_t scanned_before = scanned_names_.size();
  std::vector<std::string> dirs;
  WalkAceHeaders(in, first_volume ? Detection().archive_start : 0, [&](const AceFileHeader& h) {
    if (IsCancelled()) return false;
    const std::string name = PlatformName(h.name);
    if (h.directory) {
      if (CreateStoredDirs) dirs.push_back(name);
      return true;
    }
    // A file continued from the previous volume was counted with it.
    if (h.continued || !MatchesFileSpec(name)) return true;
    TSelectionRecord record;
    record.flags = h.flags;
    record.header_offset = static_cast<std::int64_t>(scanned_names_.size());
    scanned_names_.push_back(name);
    SelectEntry(std::move(record), h.packed_size, h.unpacked_size, h.dos_stamp);
    return true;
  });
  in.Close();
  // Later volumes: the library makes their folders as it meets them.
  if (first_volume) {
    MakeStoredDirs(dirs);
    wanted_.clear();
  }
  // Names of earlier volumes were taken off as the library started them.
  for (const TSelectionRecord& r : Selection())
    if (r.header_offset >= static_cast<std::int64_t>(scanned_before) &&
        static_cast<std::size_t>(r.header_offset) < scanned_names_.size())
      wanted_.insert(scanned_names_[static_cast<std::size_t>(r.header_offset)]);
  return true;
}

void TUnACE::ExtractWithLibrary(const AceLibrary& lib) {
  RunningScope scope(this);
  current_ = {};

  std::vector<char> comment(kCommentBufSize + 1, '\0');
  std::string temp_dir = os::TempFolder();
  AceInitRecord init;
  std::memset(&init, 0, sizeof init);
  AceGlobalData& g = init.global_data;
  g.obj = this;
  g.max_archive_test_bytes = kMaxArchiveTestBytes;
  g.max_file_buf_size = kMaxFileBufSize;
  g.comment.buf = comment.data();
  g.comment.buf_size = kCommentBufSize;
  g.temp_dir = temp_dir.data();
  g.info_callback = &Library::Info;
  g.error_callback = &Library::Error;
  g.request_callback = &Library::Request;
  g.state_callback = &Library::State;
  if (const int result = lib.init_dll(&init); result != kAceResultOk) {
    if (const int id = ResultMessage(result)) ReportError(ArchiveFile(), "", id);
    return;
  }

  if (!PreScan(ArchiveFile(), true)) RaiseError(ArchiveFile(), msgOpenError);
  if (IsCancelled()) return;

  // The library has no wide entry points: a path with a letter outside the
  // ANSI code page cannot be handed over.
  std::string archive_name = ToAnsiLibraryPath(ArchiveFile());
  std::string destination = ToAnsiLibraryPath(RunDir());
  if (archive_name.empty() || destination.empty()) RaiseError(ArchiveFile(), msgOpenError);
  std::string password = Password;
  std::vector<char> file_list(2, '\0');  // empty: every file; the library may write to it
  AceExtractRecord extract;
  std::memset(&extract, 0, sizeof extract);
  extract.files.file_list = file_list.data();
  extract.destination_dir = destination.data();
  extract.exclude_path = UseStoredDirs ? 0 : 1;
  extract.decrypt_password = password.data();
  const int result = lib.extract(archive_name.data(), &extract);
  AbandonFile();
  if (result != kAceResultOk && result != kAceResultUserBreak)
    if (const int id = ResultMessage(result)) ReportError(ArchiveFile(), "", id);
}

int TUnACE::AnswerError(AceErrorCallbackRecord* error) {
  if (IsCancelled()) return kAceAnswerCancel;
  if (!error) return kAceAnswerOk;
  std::string name = ArchiveFile();
  if (error->structure_type == kAceTypeArchivedFile && error->archived_file.file_data) {
    // What goes wrong with an entry nobody asked for is no concern of the run.
    if (current_.active && !current_.accepted) return kAceAnswerOk;
    name = PlatformName(LibraryString(error->archived_file.file_data->source_file_name));
  }
  if (const int id = ErrorMessage(error->global.code)) ReportError(name, "", id);
  // The library goes on with the next file where it can; what it left of
  // this one is dealt with when the next starts or the run ends.
  return IsCancelled() ? kAceAnswerCancel : kAceAnswerOk;
}

int TUnACE::AnswerRequest(AceRequestCallbackRecord* request) {
  if (IsCancelled() || !request) return kAceAnswerCancel;
  switch (request->global.code) {
    case kAceRequestOverwrite:
    case kAceRequestOverwriteSysFile:
      return AnswerOverwrite();
    case kAceRequestPassword:
      return AnswerPassword(request);
    case kAceRequestChangeVolume:
      return AnswerChangeVolume(request);
    default:
      return kAceAnswerNo;
  }
}

int TUnACE::AnswerOverwrite() {
  if (!current_.active) return kAceAnswerNo;
  if (current_.delete_after) return kAceAnswerYes;
  if (current_.accepted && OverwriteMode == omOverwrite) {
    // What is there could not be moved aside: the accepted entry replaces it.
    os::SetAttributes(current_.library_path, os::kAttrNormal);
    return kAceAnswerYes;
  }
  return kAceAnswerNo;
}

int TUnACE::AnswerPassword(AceRequestCallbackRecord* request) {
  // An entry that is not wanted is not worth a password: the library skips it.
  if (current_.active && !current_.accepted) return kAceAnswerNo;
  const std::string name = current_.active ? current_.name : ArchiveFile();
  if (!OnGetPassword) {
    ReportError(name, "OnGetPassword", msgEventNotAssigned);
    return kAceAnswerCancel;
  }
  for (int attempt = 1; attempt <= PasswordAttempts; ++attempt) {
    std::string answer;
    bool try_again = true;
    OnGetPassword(*this, name, answer, try_again);
    if (!try_again || IsCancelled()) return kAceAnswerCancel;
    if (!answer.empty()) {
      password_answer_ = answer.substr(0, kMaxPassword);
      if (request->archived_file.global_data)
        request->archived_file.global_data->decrypt_password = password_answer_.data();
      return kAceAnswerOk;
    }
    if (attempt == PasswordAttempts) {
      ReportError(name, "", msgPasswordFailed);
      return kAceAnswerCancel;
    }
  }
  ReportError(name, "", msgInvalidPassword);
  return kAceAnswerCancel;
}

int TUnACE::AnswerChangeVolume(AceRequestCallbackRecord* request) {
  AceArchiveData* archive = request->archive.archive_data;
  std::string next = archive ? FromAnsiLibraryPath(LibraryString(archive->archive_name)) : std::string();
  if (!OnNextVolume) {
    ReportError(next.empty() ? ArchiveFile() : next, "OnNextVolume", msgEventNotAssigned);
    return kAceAnswerCancel;
  }
  if (!archive || !AskNextVolume(next, VolumeNumber() + 1)) return kAceAnswerCancel;
  // Entries that start in the next volume join the selection.
  if (!PreScan(next, false)) {
    ReportError(next, "", msgOpenError);
    cancelled_ = true;
    return kAceAnswerCancel;
  }
  volume_answer_ = ToAnsiLibraryPath(next);
  if (volume_answer_.empty()) {
    ReportError(next, "", msgOpenError);
    cancelled_ = true;
    return kAceAnswerCancel;
  }
  archive->archive_name = volume_answer_.data();
  return kAceAnswerOk;
}

int TUnACE::AnswerState(AceStateCallbackRecord* state) {
  if (IsCancelled() || !state) return kAceAnswerCancel;
  switch (state->archive.code) {
    case kAceStateStartFile:
      if (state->structure_type == kAceTypeArchivedFile && state->archived_file.file_data) {
        AbandonFile();
        StartFile(*state->archived_file.file_data);
      }
      break;
    case kAceStateProgress:
      if (state->structure_type == kAceTypeProgress && current_.accepted && state->progress.progress_data) {
        const AceProgressData& p = *state->progress.progress_data;
        if (p.addr) CountLibraryData(reinterpret_cast<const std::uint8_t*>(p.addr), p.size);
      }
      break;
    case kAceStateEndCrcCheck:
      if (state->structure_type == kAceTypeCrcCheck) EndFile(state->crc_check.crc_ok != 0);
      break;
    default:
      break;
  }
  return IsCancelled() ? kAceAnswerCancel : kAceAnswerOk;
}

void TUnACE::StartFile(const AceFileData& data) {
  const std::string name = PlatformName(LibraryString(data.source_file_name));
  TEntryInfo e;
  e.stored_name = name;
  e.packed_size = static_cast<std::int64_t>(data.compressed_size);
  e.unpacked_size = static_cast<std::int64_t>(data.size);
  e.dos_stamp = data.time;
  e.attributes = data.attributes;
  e.is_directory = (data.attributes & 0x10) != 0;
  e.encrypted = (data.flags & kAceFilePassword) != 0;
  e.crc_width = 0;  // the library checks the CRC itself
  // The library makes the folders of directory entries itself.
  if (e.is_directory) return;

  current_ = {};
  current_.active = true;
  current_.name = name;
  const std::string relative = LibraryRelativeName(name, UseStoredDirs);
  current_.library_path = RunDir() + relative;
  for (std::string folder = ParentOf(current_.library_path); !folder.empty(); folder = ParentOf(folder)) {
    if (os::IsDirectory(folder)) {
      current_.kept_folder = folder;
      break;
    }
  }
  // The library joins the stored name to its folder as it is: a name that our
  // own rules would change leads somewhere else, outside ExtractDir perhaps.
  const bool confined = !relative.empty() &&
                        ConfineStoredPath(name, UseStoredDirs, os::kPathSeparator) == relative;
  if (!confined) {
    ReportError(name, "", msgInvalidFileName);
    StartUnwanted(false);
    return;
  }

  auto wanted = wanted_.find(name);
  if (wanted == wanted_.end() || !MatchesFileSpec(name)) {
    StartUnwanted(true);
    return;
  }
  wanted_.erase(wanted);
  if (BeginEntry(e) != EntryStart::kWrite) {
    StartUnwanted(true);
    return;
  }
  current_.accepted = true;
  // An existing file stays until the new one has passed: it is moved out of
  // the library's way and put back unless the entry passes at that name.
  if (Occupied(current_.library_path)) {
    const std::string aside = AsideName(current_.library_path);
    if (!aside.empty() && os::RenamePath(current_.library_path, aside)) current_.aside_path = aside;
  }
}

void TUnACE::StartUnwanted(bool probe) {
  if (Occupied(current_.library_path)) {
    current_.protect_existing = true;
    return;
  }
  current_.delete_after = true;
  if (!probe) return;
  // The library will write the file; make sure it can be taken away again.
  const std::string folder = ParentOf(current_.library_path);
  if (os::IsDirectory(folder)) {
    if (!os::WriteWholeFile(current_.library_path, std::string()) || !os::DeleteFileAt(current_.library_path))
      ReportError(current_.library_path, "", msgOpenError);
  }
}

void TUnACE::RemoveLibraryFile(const CurrentFile& file) {
  RemoveFile(file.library_path);
  // Folders the library made for it go too, up to the one that was there.
  for (std::string folder = ParentOf(file.library_path);
       !folder.empty() && folder.size() > file.kept_folder.size(); folder = ParentOf(folder)) {
    if (!os::RemoveEmptyFolder(folder)) break;
  }
}

void TUnACE::EndFile(bool crc_ok) {
  if (!current_.active) return;
  const CurrentFile file = std::exchange(current_, {});
  if (file.delete_after) {
    RemoveLibraryFile(file);
    return;
  }
  if (!file.accepted) return;
  // After the fact: what the library left at its path must be a plain file.
  const std::string& written = file.library_path;
  const bool plain = IsPlainFile(written);
  bool pass = crc_ok && plain && !IsCancelled();
  const std::string& target = TargetPath();
  if (target != written) {
    // OnFileExists named another file: the written one moves there, and what
    // was moved out of the library's way comes back.
    if (plain && (pass || !os::PathExists(target))) {
      RemoveFile(target);
      if (!os::RenamePath(written, target)) {
        ReportError(target, "", msgWriteError);
        pass = false;
      }
    }
    if (Occupied(written)) RemoveFile(written);
    if (!file.aside_path.empty()) os::RenamePath(file.aside_path, written);
  } else if (!file.aside_path.empty()) {
    if (pass) {
      RemoveFile(file.aside_path);
    } else {
      RemoveFile(written);
      os::RenamePath(file.aside_path, written);
    }
  }
  if (!plain) UnacceptEntry();
  if (pass && RestoreFileAttr && Entry().attributes != os::kAttrArchive)
    os::SetAttributes(target, Entry().attributes &
                                  (os::kAttrReadOnly | os::kAttrHidden | os::kAttrSystem | os::kAttrArchive));
  LibraryVerdict(pass);
}

void TUnACE::AbandonFile() {
  if (!current_.active) return;
  if (current_.delete_after) {
    RemoveLibraryFile(current_);
  } else if (current_.accepted) {
    // Whatever the library left of it is not the entry.
    UnacceptEntry();
    if (!current_.aside_path.empty()) {
      RemoveFile(current_.library_path);
      os::RenamePath(current_.aside_path, current_.library_path);
    }
  }
  current_ = {};
}

}  // namespace archive

/*
 * Runs one extraction for the format readers derived from TUnBase. Extract resets the run's state,
 * opens the archive and calls the reader's ExtractEntries. The reader selects entries with
 * MatchesFileSpec and SelectEntry, then for each calls BeginEntry, OpenOutput, writes through
 * ReadArchive and WriteOutput or the EntrySource and EntrySink adapters, then FinishOutput, and
 * ends with CheckCrc or VerdictWithoutCrc. Output goes either to a file created below the run
 * folder or to an EntryReceiver, and a file replacing an existing one waits for the verdict to
 * commit or discard it. Counts, totals and CRC registers are members shared by all these steps, so
 * that call order matters.
 */
#include "archive/un_base.h"

#include <algorithm>
#include <cmath>

#include "archive/crc.h"
#include "archive/file_spec.h"
#include "archive/messages.h"
#include "archive/named_entry.h"
#include "archive/safe_path.h"
#include "os/fs_write.h"
#include "os/name_key.h"

namespace archive {

namespace {

// Size of the buffer CopyStored reads and writes in each step.
constexpr std::size_t kStoredBlock = 32768;

// Keeps the trailing separator so names can be appended directly; a path without a separator gives
// an empty string.
std::string ParentFolder(const std::string& path) {
  std::size_t p = path.find_last_of(os::kPathSeparator);
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// Rounded to the nearest whole percent and clamped to 0..100: 1 of 3 gives 33, 2 of 3 gives 67,
// and a zero or negative total gives 0.
std::uint8_t Percent(std::int64_t done, std::int64_t total) {
  if (total <= 0) return 0;
  double v = std::round(static_cast<double>(done) * 100.0 / static_cast<double>(total));
  return static_cast<std::uint8_t>(v > 100 ? 100 : (v < 0 ? 0 : v));
}

}  // namespace

TUnBase::TUnBase() = default;
TUnBase::~TUnBase() = default;

void TUnBase::SetExtractDir(const std::string& dir) {
  std::string d = dir;
#ifdef _WIN32
  // On Windows, forward slashes become backslashes so the separator test below and later prefix
  // comparisons see one form.
  for (char& c : d)
    if (c == '/') c = '\\';
#endif
  // A trailing separator is added so entry paths can be appended directly; an empty dir stays
  // empty, and RunExtract then picks a folder.
  if (!d.empty() && d.back() != os::kPathSeparator) d.push_back(os::kPathSeparator);
  extract_dir_ = d;
}

void TUnBase::ExtractEntries(TFileStream32&) {}

bool TUnBase::VerifyPassword(const std::uint8_t*, std::size_t) { return false; }

// Any exception escaping the run is swallowed; the result is the number of entries BeginEntry
// accepted, less those taken back.
int TUnBase::Extract() {
  try {
    RunExtract();
  } catch (...) {
  }
  // Drops a file left open by an entry that was cut off.
  DropOutput();
  return extracted_count_;
}

void TUnBase::RunExtract() {
  cancelled_ = false;
  extracted_count_ = 0;
  completed_count_ = 0;
  // Every per-run counter and list is reset, so the same object can run again.
  total_packed_ = total_unpacked_ = packed_done_ = entry_written_ = 0;
  bytes_written_ = 0;
  newest_stamp_ = 0;
  password_failed_ = false;
  decrypting_ = false;
  selection_.clear();
  written_names_.clear();
  candidates_.clear();
  named_selection_.clear();
  named_from_ = 0;
  // The first mask is the name NamedEntryOnly looks for; SelectEntry ranks each selected entry
  // against it.
  named_entry_ = FileSpec.empty() ? std::string() : FileSpec.front();
  matched_name_.clear();
  entry_ = TEntryInfo{};
  entry_name_.clear();
  target_path_.clear();
  volume_fs_.clear();
  if (CpuType == cpt80486) CpuType = cptAuto;
  // The archive name is restored after the run, whatever the reader did to it.
  const std::string saved_archive = archive_file_;

  if (archive_file_.empty()) RaiseError("", msgFileNotFound);
  // An archive held in memory skips the volume check.
  if (!ArchiveMemory() && !os::CheckVolume(archive_file_, volume_fs_)) {
    ReportError(archive_file_, "", msgNotAccessible);
    return;
  }

  const auto started = std::chrono::steady_clock::now();
  TFileStream32 stream;
  bool activated = false;
  try {
    activated = true;
    if (OnActivate) OnActivate(*this);
    if (ArchiveMemory()) stream.OpenMemory(*ArchiveMemory());
    // A reader that opens the archive itself gets the stream unopened.
    if (!OpensArchiveItself() && !stream.IsOpen() && !stream.Open(archive_file_)) {
      ReportError(archive_file_, "", msgOpenError);
    } else {
      Password.clear();
      // ASCII translation is kept only for the two GZIP types and is switched off for every other
      // format.
      if (ArcType() != atGZip && ArcType() != atMsGZ) AsciiTranslation = false;
      run_dir_ = extract_dir_;
      // Without an extraction folder, files go beside the archive; if the archive's name has no
      // folder, they go into the current directory with a separator appended.
      if (run_dir_.empty()) run_dir_ = ParentFolder(archive_file_);
      if (run_dir_.empty()) {
        run_dir_ = os::CurrentDirectory();
        if (run_dir_.empty() || run_dir_.back() != os::kPathSeparator) run_dir_.push_back(os::kPathSeparator);
      }
      ExtractEntries(stream);
    }
  } catch (...) {
  }
  // Runs after success and after a swallowed exception alike, so output and stream are released
  // before the end events.
  DropOutput();
  stream.Close();
  archive_file_ = saved_archive;
  // The end events fire only once activation was reached, and each is guarded on its own, so
  // OnDeactivate still runs after a failing OnElapsedTime.
  if (activated) {
    float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    try {
      if (OnElapsedTime) OnElapsedTime(*this, elapsed);
    } catch (...) {
    }
    try {
      if (OnDeactivate) OnDeactivate(*this);
    } catch (...) {
    }
  }
}

bool TUnBase::MatchesFileSpec(const std::string& name) {
  if (!MatchFileSpec(FileSpec, name, RecurseDirs, ExcludeSpec)) return false;
  // The remembered name is what SelectEntry ranks, so SelectEntry must follow the MatchesFileSpec
  // call that passed its entry.
  matched_name_ = name;
  return true;
}

void TUnBase::SelectEntry(TSelectionRecord record, std::int64_t packed, std::int64_t unpacked,
                          std::uint32_t dos_stamp) {
  selection_.push_back(std::move(record));
  // candidates_ stays parallel to selection_: index i of both describes the same entry.
  candidates_.push_back({static_cast<int>(FitOfName(matched_name_, named_entry_)), packed, unpacked, dos_stamp});
  // Negative sizes add nothing to the totals.
  total_packed_ += packed > 0 ? packed : 0;
  total_unpacked_ += unpacked > 0 ? unpacked : 0;
  if (dos_stamp > newest_stamp_) newest_stamp_ = dos_stamp;
}

const std::vector<TSelectionRecord>& TUnBase::Selection() {
  if (!NamedEntryOnly) return selection_;
  // The pick is recomputed only when entries were added since the last call, and the totals are
  // then overwritten with the picked entry's.
  if (named_from_ != selection_.size()) {
    named_from_ = selection_.size();
    named_selection_.clear();
    std::size_t best = 0;
    // With >= a later entry wins a tie, so fits Exact, Mask, Exact pick the third entry: the last
    // of the best fits in the archive.
    for (std::size_t i = 1; i < candidates_.size(); ++i)
      if (candidates_[i].fit >= candidates_[best].fit) best = i;
    // With nothing selected, best stays 0 and this test fails, leaving an empty selection.
    if (best < selection_.size()) {
      named_selection_.push_back(selection_[best]);
      // The totals and the newest date are those of the one entry.
      const Candidate& c = candidates_[best];
      total_packed_ = c.packed > 0 ? c.packed : 0;
      total_unpacked_ = c.unpacked > 0 ? c.unpacked : 0;
      newest_stamp_ = c.dos_stamp;
    }
  }
  return named_selection_;
}

EntryStart TUnBase::BeginEntry(const TEntryInfo& entry) {
  // A file of the previous entry that never got its verdict failed.
  DropOutput();
  PumpMessages();
  entry_ = entry;
  entry_written_ = 0;
  // Per-entry CRC and counters are reset here, so BeginEntry must come before any write for the
  // entry.
  crc32_ = kCrc32Start;
  crc16_ = kCrc16Start;
  last_was_cr_ = false;
  decrypting_ = false;
  // Entry name and confined target path.
  entry_name_ = entry.stored_name;
  // The stored name is confined under the run folder, with or without its folders as UseStoredDirs
  // says.
  const std::string rel = ConfineStoredPath(entry.stored_name, UseStoredDirs, os::kPathSeparator);
  target_path_ = run_dir_ + rel;
  if (entry.is_directory) {
    // A folder is created only when both CreateStoredDirs and UseStoredDirs are set; folder
    // entries are never counted as extracted.
    if (CreateStoredDirs && UseStoredDirs && !rel.empty() &&
        !(EntryReceiver ? EntryReceiver->MakeFolder(target_path_) : os::MakeDirsBelow(run_dir_, rel)))
      ReportError(target_path_, "", msgCreateDirError);
    return EntryStart::kDirectory;
  }
  const std::string& n = entry.stored_name;
  // A stored name ending in a slash has no file part, so an entry "docs/" is refused as a file
  // even though confining leaves "docs".
  const bool no_file_part = n.empty() || n.back() == '/' || n.back() == '\\';
  if (rel.empty() || no_file_part) {
    ReportError(entry.stored_name, "", msgInvalidFileName);
    SkipProgress(entry.packed_size);
    return EntryStart::kSkipped;
  }
  if (!AcceptFile()) {
    SkipProgress(entry.packed_size);
    return EntryStart::kSkipped;
  }
  // A name the file system takes for the file of another entry of this run
  // (one that differs in case only, on Windows) would overwrite it: the
  // entry is reported and not written. The same name again replaces it.
  const auto [written, fresh] = written_names_.emplace(os::NameKey(target_path_), target_path_);
  // The key comes from os::NameKey of the full target path, so whether two names collide follows
  // that function's rules.
  if (!fresh && written->second != target_path_) {
    ReportError(target_path_, "", msgOpenError);
    SkipProgress(entry.packed_size);
    return EntryStart::kSkipped;
  }
  // Counted as extracted before any byte is written; later failures call UnacceptEntry to take it
  // back.
  ++extracted_count_;
  return EntryStart::kWrite;
}

bool TUnBase::AcceptFile() {
  bool extract = true;
  // OnBegin sees the target path and may clear extract to skip the entry.
  if (OnBegin) OnBegin(*this, target_path_, extracted_count_, extract);
  if (!extract || cancelled_) return false;
  if (!ConfirmOverwrites) {
    // omSkip keeps existing targets; new files are still written.
    if (OverwriteMode == omSkip && TargetExists()) return false;
  } else {
    // OverwriteMode is reset for each entry and the handler's answer decides; if the handler
    // returns a new name that also exists, it is asked again.
    OverwriteMode = omOverwrite;
    if (os::PathExists(target_path_)) {
      if (!OnFileExists) {
        ReportError(target_path_, "OnFileExists", msgEventNotAssigned);
        return false;
      }
      while (os::PathExists(target_path_)) {
        std::string new_name;
        TOverwriteMode mode = OverwriteMode;
        OnFileExists(*this, target_path_, new_name, mode);
        OverwriteMode = mode;
        if (mode == omSkip || cancelled_) return false;
        // An empty or unchanged name means overwriting the existing target.
        if (new_name.empty() || new_name == target_path_) break;
        target_path_ = new_name;
      }
    }
  }
  // Refuses to write over the archive being read.
  if (!EntryReceiver && os::SameFile(target_path_, archive_file_)) {
    ReportError(target_path_, "", msgSameInputOutput);
    return false;
  }
  // A link at the target is replaced as it is; its target is not looked at.
  // A read-only plain file is replaced too (OpenOutput writes beside it).
  const std::uint32_t attrs = TargetAttributes();
  if (attrs != os::kAttrInvalid) {
    // A folder at the target, or a file that is both read-only and system, is refused;
    // TargetAttributes reports a link as invalid, so a link passes.
    if ((attrs & os::kAttrDirectory) ||
        ((attrs & os::kAttrReadOnly) && (attrs & os::kAttrSystem))) {
      ReportError(target_path_, "", msgWriteError);
      return false;
    }
  }
  return true;
}

void TUnBase::UnacceptEntry() {
  // Never goes below zero.
  if (extracted_count_ > 0) --extracted_count_;
}

void TUnBase::RefuseEntry(int id) {
  ReportError(entry_name_, "", id);
  UnacceptEntry();
  SkipProgress(entry_.packed_size);
}

void TUnBase::RefuseTarget(int id) {
  ReportError(target_path_, "", id);
  UnacceptEntry();
  SkipProgress(entry_.packed_size);
}

bool TUnBase::ReportDecodeStatus(DecodeStatus status, int data_error_id) {
  int id = 0;
  switch (status) {
    case DecodeStatus::Ok:
    case DecodeStatus::WriteError:
      break;
    case DecodeStatus::DataError:
      id = data_error_id;
      break;
    case DecodeStatus::UnexpectedEnd:
    case DecodeStatus::ReadError:
      id = msgUnexpectedEof;
      break;
    case DecodeStatus::StackOverflow:
      id = msgStackOverflow;
      break;
    case DecodeStatus::BadParameter:
      id = msgIncorrectBits;
      break;
  }
  if (id != 0) ReportError(entry_name_, "", id);
  return status == DecodeStatus::Ok;
}

// Tries the current Password, then each of Passwords, then asks OnGetPassword up to
// PasswordAttempts times; an answer that verifies is put first in Passwords, so later entries try
// it first.
bool TUnBase::FindPassword(const std::uint8_t* header, std::size_t size) {
  if (!password_failed_) {
    if (!Password.empty() && VerifyPassword(header, size)) return true;
    for (const std::string& p : Passwords) {
      // Password is left holding the last list entry tried, even when none verifies.
      Password = p;
      if (!p.empty() && VerifyPassword(header, size)) return true;
    }
    if (OnGetPassword) {
      for (int attempt = 0; attempt < PasswordAttempts && !cancelled_; ++attempt) {
        std::string answer;
        bool try_again = true;
        OnGetPassword(*this, entry_name_, answer, try_again);
        if (!try_again) {
          ReportError(entry_name_, "", msgInvalidPassword);
          break;
        }
        Password = answer;
        if (VerifyPassword(header, size)) {
          Passwords.insert(Passwords.begin(), answer);
          return true;
        }
        ReportError(entry_name_, "", msgInvalidPassword);
      }
    } else {
      ReportError(entry_name_, "OnGetPassword", msgEventNotAssigned);
    }
    // Once every source has failed, later encrypted entries in the run go straight to the refusal
    // below without asking.
    password_failed_ = true;
  }
  // The refusal takes back the entry's count and removes its packed bytes from the progress total.
  decrypting_ = false;
  UnacceptEntry();
  SkipProgress(entry_.packed_size);
  return false;
}

bool TUnBase::OpenOutput() {
  // Any previous output is dropped first.
  DropOutput();
  if (EntryReceiver) {
    if (!EntryReceiver->Open(target_path_, entry_.unpacked_size)) {
      RefuseTarget(msgOpenError);
      return false;
    }
    receiving_ = true;
    return true;
  }
  // The folders below the run's folder are entered without following links;
  // a target renamed by OnFileExists elsewhere has its own folder as the base.
  std::string base = run_dir_, relative;
  // A target below the run folder is created from there, e.g. run folder "/out/" and target
  // "/out/a/b.txt" give base "/out/" and relative "a/b.txt".
  if (target_path_.size() > run_dir_.size() && target_path_.compare(0, run_dir_.size(), run_dir_) == 0) {
    relative = target_path_.substr(run_dir_.size());
  } else {
    // A target renamed outside the run folder is created from its own parent: "/tmp/x.txt" gives
    // base "/tmp/" and relative "x.txt".
    base = ParentFolder(target_path_);
    relative = target_path_.substr(base.size());
  }
  auto file = std::make_unique<os::OutputFile>();
  if (!file->Create(base, relative)) {
    RefuseTarget(msgOpenError);
    return false;
  }
  out_ = std::move(file);
  return true;
}

void TUnBase::WriteRaw(const std::uint8_t* data, std::size_t size) {
  if (receiving_) {
    if (!EntryReceiver->Write(data, size)) {
      UnacceptEntry();
      RaiseError(target_path_, msgWriteError);
    }
    bytes_written_ += static_cast<std::int64_t>(size);
    return;
  }
  if (!out_) RaiseError(target_path_, msgWriteError);
  switch (out_->Write(data, size)) {
    case os::WriteResult::kOk:
      bytes_written_ += static_cast<std::int64_t>(size);
      return;
    // A full disk sets the extracted count to zero for the whole run, while other write failures
    // take back only this entry.
    case os::WriteResult::kDiskFull:
      extracted_count_ = 0;
      RaiseError(target_path_, msgDiskFull);
    case os::WriteResult::kFailed:
      UnacceptEntry();
      RaiseError(target_path_, msgWriteError);
  }
}

void TUnBase::UpdateEntryCrc(const std::uint8_t* data, std::size_t size) {
  if (entry_.crc_width == 16)
    crc16_ = UpdateCrc16(crc16_, data, size);
  else if (entry_.crc_width == 32)
    crc32_ = UpdateCrc32(crc32_, data, size);
}

void TUnBase::WriteOutput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // The CRC covers the bytes before line-end translation, so it matches a CRC of the stored data.
  UpdateEntryCrc(data, size);
  if (AsciiTranslation) {
    std::vector<std::uint8_t> buf;
    buf.reserve(size + size / 8 + 1);
    for (std::size_t i = 0; i < size; ++i) {
      // A CR is put before each LF not already preceded by one, so "x\ny" becomes "x\r\ny";
      // last_was_cr_ carries across calls, so "a\r" followed by "\nb" adds no second CR.
      if (data[i] == '\n' && !last_was_cr_) buf.push_back('\r');
      buf.push_back(data[i]);
      last_was_cr_ = data[i] == '\r';
    }
    WriteRaw(buf.data(), buf.size());
  } else {
    WriteRaw(data, size);
  }
  // entry_written_ counts bytes before translation, so the entry's percentage is measured against
  // unpacked_size.
  entry_written_ += static_cast<std::int64_t>(size);
  Progress();
}

// The target is created and then deleted, so a library can create the file at that name; a
// receiver is refused because it has no path to give.
std::string TUnBase::OpenLibraryOutput() {
  if (EntryReceiver) {
    // A library writes files only.
    RefuseTarget(msgOpenError);
    return {};
  }
  if (!OpenOutput()) return {};
  out_->Close();
  // The library creates the file itself; the path stays reserved by the run.
  const std::string path = out_->WrittenPath();
  os::DeleteFileAt(path);
  return path;
}

bool TUnBase::IsPlainFile(const std::string& path) {
  // A link at the path is not a plain file, whatever it points to.
  return !os::IsLink(path) && os::PathExists(path) && !os::IsDirectory(path);
}

bool TUnBase::LibraryOutputWritten() const { return out_ && IsPlainFile(out_->WrittenPath()); }

// For data a library wrote itself: updates the CRC and counters as WriteOutput does, but writes
// nothing.
void TUnBase::CountLibraryData(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  UpdateEntryCrc(data, size);
  entry_written_ += static_cast<std::int64_t>(size);
  bytes_written_ += static_cast<std::int64_t>(size);
  Progress();
}

void TUnBase::MakeStoredDirs(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    TEntryInfo e;
    e.stored_name = name;
    e.is_directory = true;
    e.attributes = 0x10;
    // Each name goes through BeginEntry as a folder entry, which confines it and creates it when
    // both folder options are set.
    BeginEntry(e);
  }
}

bool TUnBase::AskNextVolume(std::string& name, int volume_number) {
  // Volume numbers above 999 end the set.
  if (volume_number > 999) {
    ReportError(name, "", msgMaxVolumes);
    return false;
  }
  if (name.empty()) {
    ReportError(name, "", msgInvalidFileName);
    return false;
  }
  if (!OnNextVolume) {
    ReportError(name, "OnNextVolumeFile", msgEventNotAssigned);
    return false;
  }
  // A handler that never names a file nor cancels is not asked for ever.
  for (int asked = 0; asked < 1000; ++asked) {
    // cancel starts true, so a handler that leaves it untouched stops the request.
    bool cancel = true;
    OnNextVolume(*this, name, std::to_string(volume_number), os::PathExists(name), cancel);
    if (cancel) break;
    // Returns only once the name the handler left points to an existing path; otherwise the
    // handler is asked again, at most 1000 times.
    if (os::PathExists(name)) return true;
  }
  // Reaching here cancels the whole run.
  cancelled_ = true;
  return false;
}

void TUnBase::Progress() {
  PumpMessages();
  // Passes the entry's percent (bytes written against unpacked size) and the run's percent (packed
  // bytes read against the selected total).
  if (OnProgress)
    OnProgress(*this, Percent(entry_written_, entry_.unpacked_size), Percent(packed_done_, total_packed_));
}

void TUnBase::FinishOutput() {
  if (!out_ && !receiving_) return;
  std::uint32_t stamp = entry_.dos_stamp;
  // daSysDate stamps the current time, and daMaxFileDate the newest date among the selected
  // entries, which with NamedEntryOnly is that one entry's date.
  if (DateAttribute == daSysDate) stamp = os::NowDosStamp();
  if (DateAttribute == daMaxFileDate) stamp = newest_stamp_;
  if (receiving_) {
    // Only the read-only, hidden, system and archive bits are restored, and only when the
    // attributes differ from archive alone; otherwise the receiver gets archive.
    const bool restore = RestoreFileAttr && entry_.attributes != os::kAttrArchive;
    EntryReceiver->Finish(stamp, restore ? entry_.attributes & (os::kAttrReadOnly | os::kAttrHidden |
                                                                os::kAttrSystem | os::kAttrArchive)
                                         : os::kAttrArchive);
    return;
  }
  out_->SetDosTime(stamp);
  if (RestoreFileAttr && entry_.attributes != os::kAttrArchive)
    out_->SetAttributes(entry_.attributes &
                        (os::kAttrReadOnly | os::kAttrHidden | os::kAttrSystem | os::kAttrArchive));
  const bool closed = out_->Close();
  if (!closed) ReportError(target_path_, "", msgCloseError);
  // The file waits for the verdict of CheckCrc (a replacing file to be put in
  // place or removed).
}

bool TUnBase::RefuseLinkOverExisting() {
  // A link is written only where no target exists; an existing target makes the entry skipped and
  // counted back.
  if (!TargetExists()) return false;
  RefuseTarget(msgSkippedFile);
  return true;
}

void TUnBase::DropOutput() {
  // A receiver still open is told the entry failed.
  out_.reset();
  if (receiving_) {
    receiving_ = false;
    EntryReceiver->Settle(false);
  }
}

bool TUnBase::TargetExists() const {
  return EntryReceiver ? EntryReceiver->AttributesAt(target_path_) != os::kAttrInvalid : os::PathExists(target_path_);
}

std::uint32_t TUnBase::TargetAttributes() const {
  if (EntryReceiver) return EntryReceiver->AttributesAt(target_path_);
  // A link at the target reports invalid, so AcceptFile's checks let it through and it is
  // replaced.
  return os::IsLink(target_path_) ? os::kAttrInvalid : os::GetAttributes(target_path_);
}

void TUnBase::SettleOutput(bool pass) {
  if (receiving_) {
    receiving_ = false;
    EntryReceiver->Settle(pass);
    if (pass) ++completed_count_;
    return;
  }
  if (!out_) return;
  out_->Close();
  // Only output replacing an existing file waits for the verdict: it is discarded on a fail and
  // committed on a pass, and a failed commit turns the pass into a fail.
  if (out_->Replaces()) {
    if (!pass) {
      out_->Discard();
    } else if (!out_->Commit()) {
      ReportError(target_path_, "", msgWriteError);
      pass = false;
    }
  }
  // completed_count_ counts entries that passed, unlike extracted_count_, which counts those
  // accepted for writing.
  if (pass) ++completed_count_;
  out_.reset();
}

bool TUnBase::CheckCrc(int width, std::uint32_t stored) {
  const std::uint32_t reg = width == 16 ? crc16_ : crc32_;
  // Cancelling fails the verdict even when the CRC matches.
  return EntryVerdict(!cancelled_ && CrcMatches(width, stored, reg));
}

bool TUnBase::VerdictWithoutCrc(bool complete) { return EntryVerdict(complete && !cancelled_); }

bool TUnBase::EntryVerdict(bool pass) {
  SettleOutput(pass);
  ReportVerdict(pass);
  return pass;
}

// For files a library wrote: there is no output to settle, only the count and the report.
bool TUnBase::LibraryVerdict(bool pass) {
  pass = pass && !cancelled_;
  if (pass) ++completed_count_;
  ReportVerdict(pass);
  return pass;
}

void TUnBase::ReportVerdict(bool pass) {
  // With OnEnd assigned it gets every verdict; without it, only failures are reported, as CRC
  // errors.
  if (OnEnd)
    OnEnd(*this, entry_name_, pass);
  else if (!pass)
    ReportError(entry_name_, "", msgCrcFailed);
}

std::size_t TUnBase::ReadArchive(TFileStream32& in, std::uint8_t* buffer, std::size_t count) {
  std::size_t got = in.Read(buffer, count);
  // Every archive read passes through here, so decryption and packed progress cover stored copies
  // and decoders alike.
  DecryptHook(buffer, got);
  packed_done_ += static_cast<std::int64_t>(got);
  return got;
}

bool TUnBase::CopyStored(TFileStream32& in, std::int64_t size) {
  std::vector<std::uint8_t> buf(kStoredBlock);
  while (size > 0) {
    if (cancelled_) return false;
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size, kStoredBlock));
    std::size_t got = ReadArchive(in, buf.data(), want);
    // A read of zero bytes before size reaches 0 means the archive ended inside the entry.
    if (got == 0) return false;
    WriteOutput(buf.data(), got);
    size -= static_cast<std::int64_t>(got);
  }
  return true;
}

void TUnBase::SkipProgress(std::int64_t packed) {
  // A skipped entry's packed bytes leave the total, so the run's percentage can still reach 100.
  if (packed > 0) total_packed_ = std::max<std::int64_t>(0, total_packed_ - packed);
}

std::int64_t TUnBase::EntrySource::Read(std::uint8_t* buffer, std::size_t count) {
  // Returns 0 at the entry's end or on cancel, which a decoder sees as the end of input.
  if (left_ <= 0 || run_.IsCancelled()) return 0;
  std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left_, static_cast<std::int64_t>(count)));
  std::size_t got = run_.ReadArchive(in_, buffer, want);
  left_ -= static_cast<std::int64_t>(got);
  return static_cast<std::int64_t>(got);
}

bool TUnBase::EntrySink::Write(const std::uint8_t* data, std::size_t count) {
  if (run_.IsCancelled()) return false;
  // Output beyond unpacked_size is cut: the part that fits is written and false is returned, e.g.
  // with 10 bytes left a write of 16 writes 10.
  if (static_cast<std::int64_t>(count) > left_) {
    if (left_ > 0) run_.WriteOutput(data, static_cast<std::size_t>(left_));
    left_ = 0;
    return false;
  }
  run_.WriteOutput(data, count);
  left_ -= static_cast<std::int64_t>(count);
  return true;
}

}  // namespace archive

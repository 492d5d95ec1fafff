/*
 * Loads an archive whole, checks its ACE main header, then walks the file headers and, for each
 * entry, drives the host callbacks that ACEInitDll saved. When extracting, stored data is copied
 * to the destination; when testing, it is only CRC-checked. A Run covers one pass over one volume
 * and starts a fresh Run for each next volume. Every step and answer goes to one process-wide log,
 * read through AceTestLibraryLog and cleared by AceTestLibraryReset. Each callback record points
 * at the saved global data, so ACEInitDll has to come before any run for callbacks to be reached.
 */
#include "ace_test_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "os/fs_write.h"
#include "os/path.h"
#include "text/path_text.h"

using namespace archive;

namespace {

// Function-local static: one log per loaded copy of this code, created on first use.
ace_test::Log& TheLog() {
  static ace_test::Log log;
  return log;
}

// The library's own copy of the global data; callbacks get a pointer to it.
AceGlobalData& Global() {
  static AceGlobalData global;
  return global;
}

// Little-endian reads: bytes 0x34 0x12 give 0x1234.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reflected CRC-32 updated bit by bit. The caller seeds the register and no final inversion is
// applied, which is why Check accepts either the stored value or its complement.
std::uint32_t Crc32Update(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    reg ^= data[i];
    // 0u - (reg & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only in that case.
    for (int k = 0; k < 8; ++k) reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
  }
  return reg;
}

// Lower-case hex without prefix or padding, e.g. 255 gives "ff". The event lines use it for error
// codes.
std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(v));
  return buf;
}

// Any answer other than ok or no is logged as cancel.
const char* AnswerText(int answer) {
  switch (answer) {
    case kAceAnswerOk: return "yes";
    case kAceAnswerNo: return "no";
    default: return "cancel";
  }
}

const char* ErrorAnswerText(int answer) { return answer == kAceAnswerCancel ? "cancel" : "ok"; }

// The library's paths are ANSI (Windows-1251) on Windows, as the real one
// takes them; os/ takes UTF-8.
std::string OsPath(const std::string& library_path) {
#ifdef _WIN32
  return text::PathFromText(library_path);
#else
  return library_path;
#endif
}

// Appends to bytes and returns true once the file opens, even if the file is empty or a read stops
// early. Only a failed open gives false.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

// One extraction (or test) run over an archive held in memory.
class Run {
 public:
  // archive_.archive_name points into archive_name_, so the record's name is only valid while this
  // Run lives. ChangeVolume swaps it for a moment and then restores it.
  Run(std::vector<std::uint8_t> bytes, std::string archive_name, const AceExtractRecord* extract)
      : bytes_(std::move(bytes)), archive_name_(std::move(archive_name)), extract_(extract) {
    archive_.archive_name = archive_name_.data();
  }

  // Main header layout: its size at offset 2, flags at 5, the seven-byte signature at 7, the
  // volume number at 17. The first file header starts at 4 plus that size, so a size of 40 puts it
  // at 44. Input under 31 bytes, or without the signature, goes to the error callback as not an
  // archive.
  int Go() {
    if (bytes_.size() < 31 || std::memcmp(bytes_.data() + 7, "**ACE**", 7) != 0) {
      Error(kAceTypeArchive, kAceErrorIsNotAnArchive, nullptr);
      return kAceResultOther;
    }
    archive_.flags = Get16(bytes_.data() + 5);
    archive_.volume_number = bytes_[17];
    if (State(kAceTypeArchive, kAceStateStartArchive, nullptr) == kAceAnswerCancel) return Stop();
    std::size_t pos = 4u + Get16(bytes_.data() + 2);
    // A file header needs 35 bytes to reach its name length. Any of these ends the walk quietly
    // with an Ok result: a short tail, a header type other than 1, a header size under 31, or a
    // name or data running past the end.
    while (pos + 35 <= bytes_.size()) {
      const std::uint8_t* h = bytes_.data() + pos;
      const std::uint16_t head = Get16(h + 2);
      if (h[4] != 1 || head < 31) break;
      const std::uint16_t name_len = Get16(h + 33);
      if (pos + 35 + name_len > bytes_.size()) break;
      std::string name(reinterpret_cast<const char*>(h + 35), name_len);
      AceFileData file{};
      file.source_file_name = name.data();
      file.flags = Get16(h + 5);
      file.compressed_size = Get32(h + 7);
      file.size = Get32(h + 11);
      file.time = Get32(h + 15);
      file.attributes = Get32(h + 19);
      file.crc32 = Get32(h + 23);
      file.method = h[27];
      // Data follows the header at pos + 4 + header size. Comparing compressed_size with the bytes
      // left, instead of adding, cannot overflow, because data is first checked to lie within the
      // buffer.
      const std::size_t data = pos + 4 + head;
      if (data > bytes_.size() || file.compressed_size > bytes_.size() - data) break;
      // source_file_name points into name, which outlives this call. Any non-Ok outcome (stop, or
      // a failed next volume) ends the whole run.
      const int outcome = File(file, name, bytes_.data() + data);
      if (outcome != kAceResultOk) return outcome;
      pos = data + static_cast<std::size_t>(file.compressed_size);
    }
    return kAceResultOk;
  }

 private:
  // Handles one entry in a fixed order: start state, folder, split-before skip, password, method
  // check. A test run then does a CRC check. An extract run asks about overwriting, writes the
  // file, then does a CRC check or a volume change. With exclude_path, "docs\a.txt" becomes
  // "a.txt"; dest is destination_dir, plus a separator if it lacks one, plus that name.
  int File(AceFileData& file, const std::string& name, const std::uint8_t* data) {
    ace_test::Log& log = TheLog();
    const bool exclude_path = extract_ && extract_->exclude_path;
    std::string relative = name;
    if (exclude_path) {
      const std::size_t p = relative.find_last_of("\\/");
      if (p != std::string::npos) relative = relative.substr(p + 1);
    }
    std::replace(relative.begin(), relative.end(), '\\', os::kPathSeparator);
    std::replace(relative.begin(), relative.end(), '/', os::kPathSeparator);
    std::string dest;
    if (extract_) {
      dest = extract_->destination_dir ? extract_->destination_dir : "";
      if (!dest.empty() && dest.back() != os::kPathSeparator) dest += os::kPathSeparator;
      dest += relative;
    }
    // Empty when testing. The record holds a pointer into dest for this entry's callbacks.
    file.destination_file_name = dest.data();

    log.events.push_back("start " + name);
    if (State(kAceTypeArchivedFile, kAceStateStartFile, &file) == kAceAnswerCancel) return Stop();
    // Attribute bit 0x10 marks a folder. It is created only when extracting with paths kept, and
    // it gets no write, CRC or skip line in the log.
    if (file.attributes & 0x10) {
      if (extract_ && !exclude_path) os::MakeDirs(OsPath(dest));
      return kAceResultOk;
    }
    // Parts continued from an earlier volume are passed over silently, with no CRC check.
    if (file.flags & kAceFileSplitBefore) return kAceResultOk;

    if (file.flags & kAceFilePassword) {
      // A non-empty password in the extract record means no request is made; an empty one counts
      // as no password.
      const char* given = extract_ && extract_->decrypt_password && *extract_->decrypt_password
                              ? extract_->decrypt_password
                              : nullptr;
      if (!given) {
        // Cleared first, so the log shows only what the request callback put there, or an empty
        // password.
        Global().decrypt_password = nullptr;
        const int answer = Request(kAceTypeArchivedFile, kAceRequestPassword, &file);
        const char* now = Global().decrypt_password;
        log.events.push_back("password " + name + ": " +
                             (answer == kAceAnswerOk ? std::string(now ? now : "") : AnswerText(answer)));
        if (answer == kAceAnswerCancel) return Stop();
        if (answer == kAceAnswerNo) return Skip(name);
      }
    }
    // Stored data only; and nothing enciphered can be read here.
    if (file.method != 0 || (file.flags & kAceFilePassword)) {
      // Reached also after a password was given, since the password flag alone forces this error.
      // Only cancel stops; any other answer skips the entry.
      const int answer = Error(kAceTypeArchivedFile, kAceErrorMethod, &file);
      log.events.push_back("error " + Hex(kAceErrorMethod) + " " + name + ": " + ErrorAnswerText(answer));
      if (answer == kAceAnswerCancel) return Stop();
      return Skip(name);
    }
    // Testing writes nothing and only checks the CRC of the stored bytes.
    if (!extract_) return Check(file, name, data);

    // Overwrite is asked only when the destination already exists. Without a request callback the
    // answer is cancel and the run stops.
    if (os::PathExists(OsPath(dest))) {
      const int answer = Request(kAceTypeArchivedFile, kAceRequestOverwrite, &file);
      log.events.push_back("overwrite " + name + ": " + AnswerText(answer));
      if (answer == kAceAnswerCancel) return Stop();
      if (answer == kAceAnswerNo) return Skip(name);
    }
    const std::size_t slash = dest.find_last_of(os::kPathSeparator);
    // Parent folders are made unless the only separator is the first character.
    if (slash != std::string::npos && slash > 0) os::MakeDirs(OsPath(dest.substr(0, slash)));
    std::FILE* out = std::fopen(dest.c_str(), "wb");
    if (!out) {
      const int answer = Error(kAceTypeArchivedFile, kAceErrorOpenWrite, &file);
      log.events.push_back("error " + Hex(kAceErrorOpenWrite) + " " + name + ": " + ErrorAnswerText(answer));
      // Cancel stops the run; any other answer skips the entry.
      return answer == kAceAnswerCancel ? Stop() : Skip(name);
    }
    log.events.push_back("write " + OsPath(dest));
    const int result = Copy(file, data, out);
    std::fclose(out);
    // A cancel during copying returns the user-break result; the partial file has already been
    // closed.
    if (result != kAceResultOk) return result;
    // The part ending in a split asks for the next volume instead of a CRC check, since only part
    // of the data is in this volume.
    if (file.flags & kAceFileSplitAfter) return ChangeVolume(name);
    return Check(file, name, data);
  }

  // Copies compressed_size bytes in blocks of max_file_buf_size, clamped to 1..32768, and reports
  // each block to the state callback. Example: 70000 bytes with a buffer size of 65536 give blocks
  // of 32768, 32768 and 4464, so three progress calls. The progress record is local, so its total
  // counts only this entry.
  int Copy(AceFileData& file, const std::uint8_t* data, std::FILE* out) {
    const std::size_t block = std::max<std::size_t>(1, std::min<std::size_t>(Global().max_file_buf_size, 32768));
    AceProgressData progress{};
    progress.file_size = file.size;
    std::uint64_t left = file.compressed_size;
    while (left > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block));
      std::fwrite(data, 1, n, out);
      progress.addr = const_cast<char*>(reinterpret_cast<const char*>(data));
      progress.size = static_cast<AceUlong>(n);
      progress.file_processed_size += n;
      progress.total_processed_size += n;
      ++TheLog().progress_calls;
      AceStateCallbackRecord r{};
      r.progress = {kAceTypeProgress, kAceStateProgress, kAceOperationExtract, &Global(), &archive_, &file, &progress};
      if (CallState(r) == kAceAnswerCancel) return Stop();
      data += n;
      left -= n;
    }
    return kAceResultOk;
  }

  // The CRC covers the stored bytes, which for method 0 are the file content. A mismatch is
  // reported only through the record's flag, not as an error, and only a cancel answer stops.
  int Check(AceFileData& file, const std::string& name, const std::uint8_t* data) {
    const std::uint32_t reg = Crc32Update(0xFFFFFFFFu, data, static_cast<std::size_t>(file.compressed_size));
    const bool ok = file.crc32 == reg || file.crc32 == ~reg;
    AceStateCallbackRecord r{};
    r.crc_check = {kAceTypeCrcCheck, kAceStateEndCrcCheck, Operation(), &Global(), &archive_, &file, ok ? 1 : 0};
    const int answer = CallState(r);
    TheLog().events.push_back("crc " + name + " " + (ok ? "1" : "0") + ": " +
                              (answer == kAceAnswerCancel ? "cancel" : "ok"));
    return answer == kAceAnswerCancel ? Stop() : kAceResultOk;
  }

  // Offers the archive name with its last extension replaced by .c00 in a writable buffer:
  // "set.ace" gives "set.c00", and a name without a dot gets .c00 appended. It then reads whatever
  // archive_name the callback left. The pointer is restored before returning because proposed dies
  // with this call. If a new Run over the next volume returns Ok, the walk of this volume goes on
  // with its remaining entries.
  int ChangeVolume(const std::string& name) {
    std::string next = archive_name_;
    const std::size_t dot = next.find_last_of('.');
    next = (dot == std::string::npos ? next : next.substr(0, dot)) + ".c00";
    std::vector<char> proposed(next.begin(), next.end());
    proposed.push_back('\0');
    archive_.archive_name = proposed.data();
    const int answer = Request(kAceTypeArchive, kAceRequestChangeVolume, nullptr);
    const std::string answered = answer == kAceAnswerOk && archive_.archive_name ? archive_.archive_name : "";
    std::string line = "volume " + name + ": " + AnswerText(answer);
    if (answer == kAceAnswerOk) line += " " + OsPath(answered);
    TheLog().events.push_back(line);
    archive_.archive_name = archive_name_.data();
    // Any answer other than ok, including no, stops the run.
    if (answer != kAceAnswerOk) return Stop();
    // A next volume that is an archive is served on (its continuation of the
    // split file is passed over); anything else is not.
    std::vector<std::uint8_t> bytes;
    // A next volume that cannot be read, or is not ACE, ends the run with kAceResultOther and no
    // error callback.
    if (!ReadWholeFile(answered.c_str(), bytes) || bytes.size() < 31 ||
        std::memcmp(bytes.data() + 7, "**ACE**", 7) != 0)
      return kAceResultOther;
    TheLog().events.push_back("next volume " + OsPath(answered));
    return Run(std::move(bytes), answered, extract_).Go();
  }

  // Skipping counts as success, so the walk goes on with the next entry.
  int Skip(const std::string& name) {
    TheLog().events.push_back("skip " + name);
    return kAceResultOk;
  }

  // kAceResultUserBreak is not Ok, so Go and any enclosing Run return it at once.
  int Stop() {
    TheLog().events.push_back("stop");
    return kAceResultUserBreak;
  }

  AceUlong Operation() const { return extract_ ? kAceOperationExtract : kAceOperationTest; }

  // Archive-level events fill the record's archive member; file events fill archived_file,
  // together with the entry.
  int State(AceUlong type, AceUlong code, AceFileData* file) {
    AceStateCallbackRecord r{};
    if (type == kAceTypeArchive)
      r.archive = {type, code, Operation(), &Global(), &archive_};
    else
      r.archived_file = {type, code, Operation(), &Global(), &archive_, file};
    return CallState(r);
  }

  // Without a state callback every event is answered ok and the run goes on.
  static int CallState(AceStateCallbackRecord& r) {
    return Global().state_callback ? Global().state_callback(&r) : kAceAnswerOk;
  }

  int Request(AceUlong type, AceUlong code, AceFileData* file) {
    AceRequestCallbackRecord r{};
    if (type == kAceTypeArchive)
      r.archive = {type, code, Operation(), &Global(), &archive_};
    else
      r.archived_file = {type, code, Operation(), &Global(), &archive_, file};
    // Without the callback the operation is cancelled.
    return Global().request_callback ? Global().request_callback(&r) : kAceAnswerCancel;
  }

  // Without an error callback every error is answered cancel, which stops the run.
  int Error(AceUlong type, AceUlong code, AceFileData* file) {
    AceErrorCallbackRecord r{};
    if (type == kAceTypeArchive)
      r.archive = {type, code, Operation(), &Global(), &archive_};
    else
      r.archived_file = {type, code, Operation(), &Global(), &archive_, file};
    return Global().error_callback ? Global().error_callback(&r) : kAceAnswerCancel;
  }

  std::vector<std::uint8_t> bytes_;
  std::string archive_name_;
  // Null for a test run. Otherwise it is borrowed from the caller for the whole run, next volumes
  // included.
  const AceExtractRecord* extract_;
  AceArchiveData archive_{};
};

// A null name, or a file that cannot be opened, gives kAceResultNotFound. An empty file is read
// and then rejected by Go as not an archive.
int RunOver(const char* archive_name, const AceExtractRecord* extract) {
  std::vector<std::uint8_t> bytes;
  if (!archive_name || !ReadWholeFile(archive_name, bytes)) return kAceResultNotFound;
  return Run(std::move(bytes), archive_name, extract).Go();
}

}  // namespace

extern "C" {

// Counts every call, even one with a null record, and logs what the record held. It then copies
// the global data into this library's own copy, and later callbacks get a pointer to that copy
// rather than the caller's.
int LV_STDCALL ACEInitDll(AceInitRecord* init) {
  ace_test::Log& log = TheLog();
  ++log.init_calls;
  if (!init) return kAceResultOther;
  const AceGlobalData& g = init->global_data;
  log.obj_set = g.obj != nullptr;
  log.max_archive_test_bytes = g.max_archive_test_bytes;
  log.max_file_buf_size = g.max_file_buf_size;
  log.comment_buf_size = g.comment.buf_size;
  log.comment_buf_set = g.comment.buf != nullptr;
  log.temp_dir = g.temp_dir ? g.temp_dir : "";
  log.info_callback = g.info_callback != nullptr;
  log.error_callback = g.error_callback != nullptr;
  log.request_callback = g.request_callback != nullptr;
  log.state_callback = g.state_callback != nullptr;
  Global() = g;
  return kAceResultOk;
}

int LV_STDCALL ACEReadArchiveData(char*, AceReadArchiveDataRecord* data) {
  ++TheLog().read_archive_data_calls;
  // Reports no archive data; no archive is read here.
  if (data) data->archive_data = nullptr;
  return kAceResultOk;
}

int LV_STDCALL ACEList(char*, AceListRecord*) {
  ++TheLog().list_calls;
  return kAceResultOk;
}

// A null extract record makes the run a test: CRC checks only, no files written.
int LV_STDCALL ACETest(char* archive_name, AceTestRecord*) {
  ++TheLog().test_calls;
  return RunOver(archive_name, nullptr);
}

int LV_STDCALL ACEExtract(char* archive_name, AceExtractRecord* extract) {
  ace_test::Log& log = TheLog();
  ++log.extract_calls;
  // The log is filled before the run, so it shows the record even when the run fails. A null
  // record returns kAceResultOther and leaves result at -1.
  log.archive_name = OsPath(archive_name ? archive_name : "");
  if (!extract) return kAceResultOther;
  log.file_list = extract->files.file_list ? extract->files.file_list : "";
  log.destination_dir = OsPath(extract->destination_dir ? extract->destination_dir : "");
  log.exclude_path = extract->exclude_path;
  log.decrypt_password = extract->decrypt_password ? extract->decrypt_password : "";
  log.result = RunOver(archive_name, extract);
  return log.result;
}

ace_test::Log* AceTestLibraryLog() { return &TheLog(); }

// Clears the saved callbacks too, so a later run without ACEInitDll answers with the defaults.
void AceTestLibraryReset() {
  TheLog() = ace_test::Log{};
  Global() = AceGlobalData{};
}

}  // extern "C"

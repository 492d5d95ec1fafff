// TUnBase: the extraction run every reader shares.
//
// ---------------------------------------------------------------------------
// Writing a reader
// ---------------------------------------------------------------------------
// 1. Derive from TUnBase and override ExtractEntries(TFileStream32& in). The
//    run has opened the archive (unless OpensArchiveItself() says otherwise),
//    checked the drive, fired OnActivate, and will close everything and fire
//    OnDeactivate afterwards. Throwing from the reader is fine: Extract catches
//    everything. Keep the reader exception-safe (RAII for decoder state).
//
// 2. First pass: walk the headers. Check every field before it is used as a
//    size, offset or count (against in.Size(), against the header's own
//    length). For each entry:
//        std::string name = PlatformName(raw_name);   // OEM, separators
//        if (MatchesFileSpec(name))
//          SelectEntry({flags, volume, header_offset, dir_record}, packed,
//                      unpacked, dos_stamp);
//    Stop at the first header that does not decode, or when IsCancelled().
//    SelectEntry belongs to the name MatchesFileSpec last accepted (with
//    NamedEntryOnly the run keeps one entry by those names).
//
// 3. Second pass: for each record of Selection(), in order, stop when
//    IsCancelled(); re-read and re-check its header, then
//        TEntryInfo e;  e.stored_name = name; sizes, dos_stamp, attributes,
//                       is_directory, encrypted, crc_width (16, 32, 0 for none)
//        switch (BeginEntry(e)) {
//          case EntryStart::kSkipped: continue;       // refused / not wanted
//          case EntryStart::kDirectory: continue;     // folder made if asked
//          case EntryStart::kWrite: break;
//        }
//        if (e.encrypted && !FindPassword(header12, 12)) continue;
//        if (!OpenOutput()) continue;                 // reported, not counted
//        ... decode: CopyStored(in, size), or any decoder writing through
//            EntrySink (WriteOutput: CRC, LF->CRLF, progress, pump) and
//            reading through EntrySource (ReadArchive: decrypt hook, progress)
//        FinishOutput();                               // date, attrs, close
//        CheckCrc(e.crc_width, stored_crc);            // OnEnd or 25151
//        (or VerdictWithoutCrc(complete) where the format carries no
//        checksum, crc_width 0, or the data was checked on the way)
//    The verdict always follows FinishOutput: a pass puts a file that
//    replaces an existing one in place, a failure (also where the data ended
//    early) leaves the old file.
//    A method the reader cannot decode: RefuseEntry(25326) and go on. A
//    decoder's status becomes its message through ReportDecodeStatus.
//
// 4. Names are confined by BeginEntry, for every reader: ".." and "."
//    components, roots, drive letters and empty components are dropped; on
//    Windows also trailing dots and spaces, ":" and the other characters
//    Windows refuses, and device names (CON, NUL, COM1, ...) get a "_" in
//    front. Nothing can land outside ExtractDir, and nothing reaches outside
//    it through a link already there: the folders below ExtractDir are made
//    and entered without following links (an entry behind one is refused
//    with 25235), and a link or hard link at a target is replaced by a new
//    file, never written through. The run never creates links: a link entry
//    is written as a plain file holding the entry's stored data (a TAR link
//    has none) and never replaces an existing file.
//    An entry whose target the file system takes for the file of an earlier
//    entry of the run under another name (Windows: a name differing in case
//    only) is reported (25235) and not written; the same name again
//    replaces the earlier file. A target that is the
//    archive being read is refused with 25191.
//
//    An existing target stays as it was until its replacement has passed its
//    check: the new file is written beside it and takes its place when
//    CheckCrc passes; an entry that fails leaves the old file. Where nothing
//    was replaced, a failed entry keeps what was written of it.
//
// 5. Errors: ReportError(file, extended, id) reports and goes on;
//    RaiseError(file, id) reports and throws (ends the run, the count so far
//    stays). Ids are in archive/messages.h.
// ---------------------------------------------------------------------------
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/arc_common.h"
#include "archive/arc_stream.h"
#include "archive/byte_io.h"

namespace os {
class OutputFile;
}

namespace archive {

// One selected entry (filled in the first pass, consumed in the second).
struct TSelectionRecord {
  std::uint32_t flags = 0;        // the entry's flags or volume data
  std::uint16_t volume = 0;       // volume (disk) number
  std::int64_t header_offset = 0; // where its header starts in the archive
  std::vector<std::uint8_t> dir_record;  // central-directory record, where there is one
};

// What a reader tells the framework about the entry it is about to extract.
struct TEntryInfo {
  std::string stored_name;        // as PlatformName gave it
  std::int64_t packed_size = 0;
  std::int64_t unpacked_size = 0;
  std::uint32_t dos_stamp = 0;    // packed DOS date (high word) and time
  std::uint32_t attributes = 0x20;  // DOS attributes (0x10 folder, 0x01 read-only, ...)
  bool is_directory = false;
  bool encrypted = false;
  int crc_width = 32;             // 16 or 32; 0 where the format carries none
};

enum class EntryStart { kSkipped, kDirectory, kWrite };

// Where the data of the accepted entries goes instead of files, for a caller
// that only reads what it unpacks. Paths are the targets the files would
// have; the run's checks, counters, CRC and verdicts stay the same.
class TEntryReceiver {
 public:
  virtual ~TEntryReceiver() = default;
  // What is held at `path`: os::kAttrInvalid for nothing, os::kAttrDirectory
  // for a folder, else the attributes a file there would show.
  virtual std::uint32_t AttributesAt(const std::string& path) const = 0;
  // Makes the folder `path` and those above it; false where a file stands.
  virtual bool MakeFolder(const std::string& path) = 0;
  // An entry's data begins at `path`; false when it cannot be held there.
  // `expected` is the size its header gives (a hint: damaged data may differ).
  virtual bool Open(const std::string& path, std::int64_t expected) = 0;
  // False when there is no room left (the run then ends with a write error).
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
  // The date and attributes its file would be given.
  virtual void Finish(std::uint32_t dos_stamp, std::uint32_t attributes) = 0;
  // The verdict: a failed entry that replaced one leaves the old one in
  // place; any other keeps what was written of it.
  virtual void Settle(bool pass) = 0;
};

class TUnBase : public TArcCommon {
 public:
  TUnBase();
  ~TUnBase() override;

  // Extract only the one entry the first FileSpec line names (named_entry.h):
  // of the entries it passes, the last of those that fit the name best.
  bool NamedEntryOnly = false;

  // Set: the entries' data goes to it, and no file or folder is made (the
  // readers whose library writes files itself refuse every entry then).
  TEntryReceiver* EntryReceiver = nullptr;
  // The reader's library opens the archive by its path (RAR, ACE, CAB): an
  // archive held in memory cannot be read by it.
  bool NeedsArchiveFile() const { return OpensArchiveItself(); }

  // Extracts the selected entries of ArchiveFile into ExtractDir; returns the
  // number of file entries accepted for writing. Never throws.
  int Extract();
  int ExtractedCount() const { return extracted_count_; }
  // Entries of the last run whose file was written whole and passed its check.
  int CompletedCount() const { return completed_count_; }
  // Bytes written to files so far in this run (every entry together).
  std::int64_t BytesWritten() const { return bytes_written_; }

  // "/" becomes the platform separator and a trailing separator is added; an
  // empty value means the archive's folder (decided when the run starts).
  const std::string& ExtractDir() const { return extract_dir_; }
  void SetExtractDir(const std::string& dir);

 protected:
  // --- the reader (virtual 16), checks (17, 18) ------------------------------
  virtual void ExtractEntries(TFileStream32& in);
  // Stored value against the register of the width (or its complement); a
  // cancelled run fails. Fires OnEnd, or reports 25151 (only with OnError).
  // A pass puts a replacing file in place of the old one; a failure removes
  // it and the old file stays.
  virtual bool CheckCrc(int width, std::uint32_t stored);
  // The verdict of an entry whose format carries no checksum (crc_width 0,
  // so WriteOutput computes none) or whose data was checked on the way: a
  // pass when `complete` and the run was not cancelled, with the same
  // consequences as CheckCrc's.
  bool VerdictWithoutCrc(bool complete);
  // Tries `Password` on an entry's encryption header; false in TUnBase.
  virtual bool VerifyPassword(const std::uint8_t* header, std::size_t size);
  // Readers through a library that opens the archive itself (RAR, ACE,
  // CAB) say so; false in TUnBase.
  virtual bool OpensArchiveItself() const { return false; }

  // --- first pass -------------------------------------------------------------
  // The FileSpec rule of extraction (case-insensitive, RecurseDirs, "." rules,
  // exclusion list). May append "." to a FileSpec line, as the rule says.
  bool MatchesFileSpec(const std::string& name);
  // Records an entry and adds it to the totals (packed, unpacked, newest date).
  void SelectEntry(TSelectionRecord record, std::int64_t packed, std::int64_t unpacked,
                   std::uint32_t dos_stamp);
  // The selected entries, for the second pass (with NamedEntryOnly, the one
  // entry the name stands for).
  const std::vector<TSelectionRecord>& Selection();

  // --- second pass ------------------------------------------------------------
  // Entry name, confined target path, then the acceptance rules (OnBegin,
  // overwrite mode, read-only targets, OnFileExists). Directory entries make
  // their folder with CreateStoredDirs and are never counted.
  EntryStart BeginEntry(const TEntryInfo& entry);
  // Takes an accepted entry back off the count (it was not written).
  void UnacceptEntry();
  // Refuses an accepted entry (a method the reader cannot decode, a header
  // that does not hold up): reports `id` for it, takes it off the count and
  // its packed bytes off the progress total.
  void RefuseEntry(int id);
  // Reports how a decoder ended for the current entry: damaged data as
  // `data_error_id` (the method's own message), data that ended early as
  // 25176, a stack overflow as 25298, a wrong code width as 25134. Ok and
  // WriteError (raised by the write itself) report nothing. True for Ok.
  bool ReportDecodeStatus(DecodeStatus status, int data_error_id);
  // The password procedure for an encrypted entry; false skips the entry (it
  // is then taken off the count and the progress total). Once a password has
  // failed, every later encrypted entry of the run fails at once.
  bool FindPassword(const std::uint8_t* header, std::size_t size);
  // Creates the target's folders and the file (written beside an existing
  // target, which it replaces once the entry passes CheckCrc). False:
  // reported as 25235 and taken off the count.
  bool OpenOutput();
  // Through the CRC register, LF->CR LF when asked, to the file, progress.
  // Raises 25136 on a short write (one off the count), 25160 on a full disk
  // (count 0).
  void WriteOutput(const std::uint8_t* data, std::size_t size);
  // Date (by DateAttribute), attributes with RestoreFileAttr unless they are
  // exactly "archive", close (25138 on failure). A file that replaces an
  // existing target waits for the verdict of CheckCrc.
  void FinishOutput();
  // A link entry (a TAR hard or symbolic link): it is written only where no
  // file of its name exists; otherwise reported (26800) and not counted.
  bool RefuseLinkOverExisting();
  // Reads archive bytes for the current entry (virtual 9): decrypt hook and
  // progress. 0 at the end or on an error.
  std::size_t ReadArchive(TFileStream32& in, std::uint8_t* buffer, std::size_t count);
  // Copies `size` stored bytes in blocks of at most 32768; false when the
  // archive ended early.
  bool CopyStored(TFileStream32& in, std::int64_t size);
  // Takes `packed` bytes of a skipped entry off the progress total.
  void SkipProgress(std::int64_t packed);

  // --- entries a library writes itself -----------------------------------------
  // For an accepted entry whose file a library writes: makes the target's
  // folders (without following links) and gives the path the library is to
  // write, the target or a new file beside an existing target (which takes
  // the target's place once CheckCrc passes). Empty when it cannot be made:
  // reported as 25235 and taken off the count.
  std::string OpenLibraryOutput();
  // After the library is done: true when what it wrote is a plain file at
  // that path (never a link it was made to follow).
  bool LibraryOutputWritten() const;
  // Something at `path` that is neither a folder nor a link.
  static bool IsPlainFile(const std::string& path);
  // Data the library passed on for the current entry: CRC register, progress.
  void CountLibraryData(const std::uint8_t* data, std::size_t size);
  // The verdict on an accepted entry that a library wrote at a path of its
  // own and checked itself: a cancelled run fails; fires OnEnd, or reports
  // 25151 (only with OnError). True when it passed.
  bool LibraryVerdict(bool pass);

  // Folders a pre-scan collected from directory entries: each is made below
  // the run's folder, confined like every entry (CreateStoredDirs decides).
  void MakeStoredDirs(const std::vector<std::string>& names);

  // Asks for the next part of a volume set: volume numbers above 999 report
  // 25251, an empty name 25244; without OnNextVolume, 25270 "OnNextVolumeFile"
  // and false. With it, it is asked (Cancel preset) until it names an existing
  // file; a Cancel sets the cancel flag and gives false.
  bool AskNextVolume(std::string& name, int volume_number);

  const TEntryInfo& Entry() const { return entry_; }
  const std::string& EntryName() const { return entry_name_; }
  const std::string& TargetPath() const { return target_path_; }
  // ExtractDir as the run uses it (never empty, with a trailing separator).
  const std::string& RunDir() const { return run_dir_; }
  bool PasswordFailed() const { return password_failed_; }
  // File-system name of the archive's volume from the drive check ("FAT16"...).
  const std::string& VolumeFileSystem() const { return volume_fs_; }

  // Source and sink for decoders working on the current entry.
  class EntrySource final : public ByteSource {
   public:
    EntrySource(TUnBase& run, TFileStream32& in, std::int64_t packed)
        : run_(run), in_(in), left_(packed) {}
    std::int64_t Read(std::uint8_t* buffer, std::size_t count) override;
    std::int64_t Left() const { return left_; }

   private:
    TUnBase& run_;
    TFileStream32& in_;
    std::int64_t left_;
  };
  class EntrySink final : public ByteSink {
   public:
    // At most `limit` bytes are written (the entry's unpacked size, so damaged
    // data cannot grow a file without bound); the rest is refused.
    EntrySink(TUnBase& run, std::int64_t limit) : run_(run), left_(limit) {}
    bool Write(const std::uint8_t* data, std::size_t count) override;

   private:
    TUnBase& run_;
    std::int64_t left_;
  };

  TStrings ExcludeSpec;  // exclusion list (never filled by the programs)

 private:
  void RunExtract();
  void Progress();
  bool AcceptFile();
  void WriteRaw(const std::uint8_t* data, std::size_t size);
  // Puts a replacing file in place (pass) or removes it (fail).
  void SettleOutput(bool pass);
  // The data of the entry into the register of its crc_width.
  void UpdateEntryCrc(const std::uint8_t* data, std::size_t size);
  // Settles the output and reports the verdict.
  bool EntryVerdict(bool pass);
  // OnEnd with the verdict, or 25151 for a failure.
  void ReportVerdict(bool pass);

  std::string extract_dir_;
  std::string run_dir_;         // ExtractDir as the run uses it
  int extracted_count_ = 0;
  int completed_count_ = 0;
  std::vector<TSelectionRecord> selection_;
  // The targets of the files accepted in this run, by their NameKey.
  std::map<std::string, std::string> written_names_;
  // Per selected entry, for NamedEntryOnly: how its name fits, its sizes and stamp.
  struct Candidate {
    int fit;
    std::int64_t packed, unpacked;
    std::uint32_t dos_stamp;
  };
  std::vector<Candidate> candidates_;
  std::vector<TSelectionRecord> named_selection_;
  std::size_t named_from_ = 0;   // selection_ size named_selection_ was chosen from
  std::string named_entry_;      // the first FileSpec line as the run started
  std::string matched_name_;     // the name MatchesFileSpec last accepted
  std::int64_t total_packed_ = 0, total_unpacked_ = 0;
  std::int64_t packed_done_ = 0, entry_written_ = 0;
  std::int64_t bytes_written_ = 0;
  std::uint32_t newest_stamp_ = 0;
  TEntryInfo entry_;
  std::string entry_name_, target_path_;
  std::uint32_t crc32_ = 0xFFFFFFFFu;
  std::uint16_t crc16_ = 0;
  bool password_failed_ = false;
  bool last_was_cr_ = false;
  std::string volume_fs_;
  std::unique_ptr<os::OutputFile> out_;
  bool receiving_ = false;  // the current entry goes to EntryReceiver
  // Drops the current output without a verdict (the entry failed).
  void DropOutput();
  // Refuses the current entry as RefuseEntry does, naming its target's path
  // in the report (the entry cannot be written there).
  void RefuseTarget(int id);
  // Whether anything stands at the target (in the receiver, when there is one).
  bool TargetExists() const;
  // Attributes of what stands at the target (os::kAttrInvalid: nothing, or
  // a link, which is replaced as it is).
  std::uint32_t TargetAttributes() const;
};

}  // namespace archive

// TArcCommon: what every archive component shares — the archive file and its
// detected kind, the entry masks, the events, error reporting by message id,
// stored-name handling and the checksum registers.
//
// Components are plain objects created for one operation and destroyed right
// after it. Events are std::function members, unassigned by default; both
// programs leave them unassigned, so every path works without them.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "archive/arc_types.h"
#include "archive/archive_input.h"
#include "archive/detect.h"
#include "archive/zip/zip_cipher.h"

namespace archive {

class TArcCommon;

// The error a component raises inside a run; Extract and the listing calls
// catch it, so it never reaches their callers.
class EArcError : public std::runtime_error {
 public:
  EArcError(int id, const std::string& text) : std::runtime_error(text), id_(id) {}
  int Id() const { return id_; }

 private:
  int id_;
};

// Event types (the component comes first, as Sender).
using TNotifyEvent = std::function<void(TArcCommon& sender)>;
using TBeginEvent =
    std::function<void(TArcCommon& sender, const std::string& file_name, int count, bool& extract)>;
using TEndEvent = std::function<void(TArcCommon& sender, const std::string& file_name, bool crc_pass)>;
using TErrorEvent = std::function<void(TArcCommon& sender, const std::string& file_name,
                                       const std::string& extended_msg, const std::string& volume_id,
                                       int ecode)>;
using TFileExistsEvent = std::function<void(TArcCommon& sender, const std::string& file_name,
                                            std::string& new_file_name, TOverwriteMode& overwrite_mode)>;
using TGetPasswordEvent = std::function<void(TArcCommon& sender, const std::string& file_name,
                                             std::string& password, bool& try_again)>;
using TProgressEvent =
    std::function<void(TArcCommon& sender, std::uint8_t progress_by_file, std::uint8_t progress_by_archive)>;
using TNextVolumeEvent = std::function<void(TArcCommon& sender, std::string& volume_name,
                                            const std::string& volume_id, bool exists, bool& cancel)>;
using TElapsedTimeEvent = std::function<void(TArcCommon& sender, float elapsed_seconds)>;
using TReadEvent = std::function<void(TArcCommon& sender, int offset, int file_num)>;
using TReadFileEvent = std::function<void(TArcCommon& sender, const std::string& file_name)>;
using TTotalsEvent = std::function<void(TArcCommon& sender, std::int64_t unpack_size,
                                        std::int64_t pack_size, int ratio, int num_files)>;
using TCorruptZipHeaderEvent =
    std::function<void(TArcCommon& sender, std::uint8_t head_flag, bool& cancel)>;
using TChangeArchiveEvent =
    std::function<void(TArcCommon& sender, const std::string& archive_name, TArcType arc_type)>;
using TNestedTarFileEvent =
    std::function<void(TArcCommon& sender, const std::string& file_name, bool& do_untar)>;

// The host's "process pending messages" call, made before every progress
// event and between entries. Unset (the default) does nothing; the programs
// set it once at start-up.
void SetMessagePump(std::function<void()> pump);
void PumpMessages();

class TArcCommon {
 public:
  TArcCommon();
  virtual ~TArcCommon();
  TArcCommon(const TArcCommon&) = delete;
  TArcCommon& operator=(const TArcCommon&) = delete;

  // --- properties -----------------------------------------------------------
  // Setting the archive detects its kind; a path that does not exist leaves
  // atNA and an empty ArchiveFile. "/" is turned into the platform separator.
  const std::string& ArchiveFile() const { return archive_file_; }
  virtual void SetArchiveFile(const std::string& path);
  // An archive held in memory (`bytes` outlive every run) under the name
  // `path`, which need not exist: detected like a file of that name.
  void SetArchiveMemory(const std::string& path, const MemoryArchive& bytes);
  // The bytes set by SetArchiveMemory; null for an archive file.
  const MemoryArchive* ArchiveMemory() const { return memory_ ? &memory_bytes_ : nullptr; }
  // For an archive held in memory: the bytes of another file of its folder
  // (a volume of its set) by path; false where there is none.
  std::function<bool(const std::string& path, MemoryArchive& bytes)> MemoryNeighbour;
  // The DOS stamp of the archive's file (of the memory archive, its own).
  std::uint32_t ArchiveDosStamp() const;
  TArcType ArcType() const { return detect_.type; }
  // Re-detects from the stored path; the given value is ignored.
  virtual void SetArcType(TArcType ignored);

  TStrings FileSpec;                 // masks or names of the entries to process
  TOverwriteMode OverwriteMode = omOverwrite;
  bool ConfirmOverwrites = false;
  bool UseStoredDirs = true;
  bool CreateStoredDirs = false;
  bool RestoreFileAttr = true;
  TDateAttribute DateAttribute = daFileDate;
  bool RecurseDirs = true;
  std::string Password;
  TStrings Passwords;
  int PasswordAttempts = 3;
  bool TranslateOemChar = true;
  TCpuType CpuType = cptAuto;
  bool AsciiTranslation = false;
  // Clamped to 2000..32767 by the setter.
  int ZipCmntBufSize() const { return zip_cmnt_buf_size_; }
  void SetZipCmntBufSize(int size);

  // Detection results (Part of every component; the ZIP extractor takes the
  // end record from the lister that detected the archive).
  const DetectResult& Detection() const { return detect_; }
  const ZipEndRecord& ZipEnd() const { return detect_.zip_end; }
  void SetZipEnd(const ZipEndRecord& record) { detect_.zip_end = record; }
  // Volume number of ACE, ARJ and RAR archives (from the extension).
  int VolumeNumber() const { return volume_number_; }

  // --- events -----------------------------------------------------------------
  TNotifyEvent OnActivate, OnDeactivate;
  TBeginEvent OnBegin;
  TEndEvent OnEnd;
  TErrorEvent OnError;
  TFileExistsEvent OnFileExists;
  TGetPasswordEvent OnGetPassword;
  TProgressEvent OnProgress;
  TNextVolumeEvent OnNextVolume;
  TElapsedTimeEvent OnElapsedTime;
  TReadEvent OnRead;
  TNotifyEvent OnReadBegin, OnReadEnd;
  TReadFileEvent OnReadFile;
  TTotalsEvent OnTotals;
  TCorruptZipHeaderEvent OnCorruptZipHeader;
  TChangeArchiveEvent OnChangeArchive;
  TNestedTarFileEvent OnNestedTarFile;

  // --- cancel flag (an event handler may set it) -----------------------------
  bool IsCancelled() const { return cancelled_; }
  // Setting it reports 25443 "User canceled".
  void SetCancelled(bool value);

  // Packed DOS stamp (date in the high word) to a date-time value: 0 is
  // 1980-01-01 00:01:00, an impossible date 29221.000694.
  static TDateTime DosStampToDateTime(std::uint32_t stamp);
  static constexpr TDateTime kInvalidDosDate = 29221.000694;
  // Calendar fields to a date-time value (no validation).
  static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);

 protected:
  friend class ListWalk;  // a listing walk reports and names through its lister

  // Reports message `id` through OnError (25443 when the run is cancelled).
  void ReportError(const std::string& file_name, const std::string& extended_msg, int id,
                   const std::string& volume_id = "0");
  // Reports, then throws EArcError unless the run is cancelled (a cancelled run
  // throws too, so the reader's loops end; the run catches it).
  [[noreturn]] void RaiseError(const std::string& file_name, int id,
                               const std::string& extended_msg = "");

  // A stored name as the platform shows it: cut at a NUL byte, OEM-converted
  // when TranslateOemChar is set (`utf8` names are taken as UTF-8 instead),
  // and "/" and "\" turned into the platform separator.
  std::string PlatformName(const std::string& stored, bool utf8 = false) const;

  // Bytes read from the archive pass here before anything else (virtual 12):
  // the traditional ZIP cipher when `decrypting_` is set by a reader that
  // sets `zip_cipher_` (ZIP, JAR, BH). Readers with their own scheme
  // override it.
  virtual void DecryptHook(std::uint8_t* data, std::size_t size);

  DetectResult detect_;
  std::string archive_file_;
  bool memory_ = false;
  MemoryArchive memory_bytes_;
  int volume_number_ = 0;
  int zip_cmnt_buf_size_ = 32000;
  bool cancelled_ = false;
  bool decrypting_ = false;   // the current entry's data is enciphered
  bool zip_cipher_ = false;   // the reader's entries use the traditional ZIP cipher
  ZipCipher cipher_;
};

}  // namespace archive

// Writing files and folders, with their dates and attributes, for the archive
// extractors; and the few facts about existing paths they need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/path.h"

namespace os {

// DOS attribute bits as the archives store them.
enum : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kAttrInvalid = 0xFFFFFFFFu,
};

enum class WriteResult { kOk, kFailed, kDiskFull };

// A file being extracted: `relative` (platform separators) below `base`.
// `base` is the caller's folder and is taken as it is (created when missing);
// the folders of `relative` are created as needed and entered without
// following any link or junction, so a link planted on the way fails Create.
// An existing entry at the target (a file, a hard link's twin, a symlink) is
// never opened: the new file is written beside it and takes its place only in
// Commit, so until then the old one stays untouched.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const std::string& base, const std::string& relative);
  bool IsOpen() const;
  // True when the file is being written beside an existing target.
  bool Replaces() const { return !aside_.empty(); }
  WriteResult Write(const void* data, std::size_t size);
  // Modification time from a packed DOS stamp (local time).
  bool SetDosTime(std::uint32_t dos_stamp);
  // DOS attributes, set on the open file itself (never through a path that
  // could be a link); on POSIX hosts only read-only is kept.
  bool SetAttributes(std::uint32_t attributes);
  // False when closing failed (data may not have reached the disk).
  bool Close();
  // After Close: a file written beside an existing target replaces it. False
  // when it cannot; the new file is then removed and the target stays.
  bool Commit();
  // After Close: a file written beside an existing target is removed; the
  // target stays as it was. Nothing happens to a file that replaced nothing.
  void Discard();
  // The path the data is written to (the target, or the file beside it).
  const std::string& WrittenPath() const { return Replaces() ? aside_ : target_; }

 private:
  std::string target_;  // base + relative
  std::string aside_;   // the new file beside an existing target
#ifdef _WIN32
  void* handle_ = nullptr;
  std::uint32_t pending_attributes_ = kAttrInvalid;
#else
  int fd_ = -1;
  int dir_fd_ = -1;     // the target's folder, as entered from `base`
  std::string name_, aside_name_;
#endif
};

// Writes `bytes` as the whole file `path`, replacing a file there only once
// the new one is complete; false when it could not be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Creates the folders of `relative` below `base` without following links;
// true when base + relative is a real folder afterwards.
bool MakeDirsBelow(const std::string& base, const std::string& relative);

// True when both paths name the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);
// True when `path` itself is a symbolic link or another reparse point.
bool IsLink(const std::string& path);
// Renames a file or a link (the link itself, never its target); fails when
// `to` exists.
bool RenamePath(const std::string& from, const std::string& to);

// Creates `path` and every missing folder above it; true when it exists as a
// folder afterwards.
bool MakeDirs(const std::string& path);
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool DeleteFileAt(const std::string& path);
// DOS attributes of a path (kAttrInvalid when it does not exist). On POSIX
// hosts: folder, read-only (no write permission for the owner) and archive.
std::uint32_t GetAttributes(const std::string& path);
// Sets the DOS attributes; on POSIX hosts only read-only is kept (as the
// owner's write permission).
bool SetAttributes(const std::string& path, std::uint32_t attributes);

// Current time as a packed DOS stamp (local time).
std::uint32_t NowDosStamp();
// The last-write time a folder listing would show (local date-time, whole
// seconds) for a file given `dos_stamp` by OutputFile::SetDosTime; false
// where SetDosTime would refuse the stamp.
bool DosStampListedTime(std::uint32_t dos_stamp, double& local);
// Modification time of a file as a packed DOS stamp (local time), 0 when unknown.
std::uint32_t FileModifiedDosStamp(const std::string& path);
// Creation time of a file as a packed DOS stamp (0 when the platform keeps
// none or it cannot be read).
std::uint32_t FileCreatedDosStamp(const std::string& path);
// Unix time to local calendar fields; false when it cannot be converted.
struct LocalTime {
  int year, month, day, hour, minute, second;
};
bool UnixToLocal(std::int64_t unix_time, LocalTime& out);

std::string CurrentDirectory();

// The volume holding `path` (a file or folder): true when it answers, with its
// file-system name ("NTFS", "FAT16", "ext4"...).
bool CheckVolume(const std::string& path, std::string& file_system);

}  // namespace os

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

// A file being written. Create replaces an existing file; an existing link at
// the path is removed first, never followed.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const std::string& path);
  bool IsOpen() const;
  WriteResult Write(const void* data, std::size_t size);
  // Modification time from a packed DOS stamp (local time).
  bool SetDosTime(std::uint32_t dos_stamp);
  // False when closing failed (data may not have reached the disk).
  bool Close();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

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

// Folder listings: every entry of one folder with its attributes, size and
// last-write time, in the order the file system gives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace os {

struct DirEntry {
  // Attribute bits as the Windows listing reports them.
  static constexpr std::uint32_t kReadOnly = 0x01;
  static constexpr std::uint32_t kHidden = 0x02;
  static constexpr std::uint32_t kSystem = 0x04;
  static constexpr std::uint32_t kVolumeLabel = 0x08;
  static constexpr std::uint32_t kDirectory = 0x10;
  static constexpr std::uint32_t kArchive = 0x20;
  static constexpr std::uint32_t kLink = 0x400;  // symbolic link, junction

  std::string Name;
  std::uint32_t Attributes = 0;
  std::int64_t Size = 0;   // 0 for folders and for anything that is not a plain file
  double LastWrite = 0;    // local date-time, days since 1899-12-30, whole seconds

  bool IsDirectory() const { return (Attributes & kDirectory) != 0; }
};

enum class ListingStart {
  Ok,      // the first entry is there
  Empty,   // nothing to list: no entries, a missing or unreadable folder
  Failed,  // the listing could not be started for another reason
};

class DirListing {
 public:
  DirListing();
  ~DirListing();
  DirListing(const DirListing&) = delete;
  DirListing& operator=(const DirListing&) = delete;

  // Starts listing `folder` (with or without its trailing separator) and
  // reads its first entry. "." and ".." are listed where the platform has them.
  ListingStart Open(const std::string& folder, DirEntry& first);
  // The next entry; false at the end.
  bool Next(DirEntry& entry);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Identity of a folder (volume and file number), so that a walk can tell a
// folder it already stands in when a link leads back to it.
struct FolderId {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  bool Valid = false;
  bool operator==(const FolderId& o) const {
    return Valid && o.Valid && Volume == o.Volume && Index == o.Index;
  }
};
FolderId IdentifyFolder(const std::string& path);

bool FolderExists(const std::string& path);

}  // namespace os

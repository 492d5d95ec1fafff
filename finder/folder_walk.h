// The finder's walk: every file below a folder, depth-first in the order the
// file system returns the entries, with the message pump after every file and
// a look at the stop flag before every entry.
#pragma once

#include <memory>
#include <string>

namespace finder {

struct FolderEntry {
  std::string name;
  bool is_folder = false;
  bool is_system = false;   // the system attribute
};

// The entries of one folder, one at a time.
class FolderEnumeration {
 public:
  virtual ~FolderEnumeration() = default;
  // False at the end.
  virtual bool Next(FolderEntry& entry) = 0;
};

// The platform's listing of `folder` (which ends in a separator): every
// attribute, "." and ".." included where the platform has them. Null when the
// folder cannot be listed. On POSIX hosts links to folders are passed over.
std::unique_ptr<FolderEnumeration> OpenFolderEnumeration(const std::string& folder);

class WalkHost {
 public:
  virtual ~WalkHost() = default;
  virtual bool IsStopped() = 0;
  virtual void ProcessMessages() = 0;
  // One file of the walk: the window counts it and offers it to the lister.
  virtual void ExamineFile(const std::string& path) = 0;
  virtual std::unique_ptr<FolderEnumeration> OpenFolder(const std::string& folder) {
    return OpenFolderEnumeration(folder);
  }
};

// `ScanFolder`: the walk of `folder`, into its subfolders when `recurse`.
// Folders named exactly "RECYCLED" with the system attribute are never entered.
void ScanFolder(WalkHost& host, std::string folder, bool recurse);

}  // namespace finder

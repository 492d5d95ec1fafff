/*
 * Lists a POSIX folder with opendir and readdir, and classifies each entry with lstat. Symbolic
 * links that resolve to folders are left out, so the recursive walk cannot loop.
 */
#include <dirent.h>
#include <sys/stat.h>

#include "finder/folder_walk.h"

namespace finder {

namespace {

class DirEnumeration final : public FolderEnumeration {
 public:
  explicit DirEnumeration(const std::string& folder) : folder_(folder) {
    dir_ = ::opendir(folder.c_str());
  }
  ~DirEnumeration() override {
    if (dir_) ::closedir(dir_);
  }
  bool Opened() const { return dir_ != nullptr; }

  bool Next(FolderEntry& entry) override {
    while (dirent* d = ::readdir(dir_)) {
      entry.name = d->d_name;
      // POSIX has no system attribute, so the "RECYCLED" skip in the walk never applies here.
      entry.is_system = false;
      struct stat st;
      // An entry that lstat cannot read is still reported, as a file, so the host gets to try it.
      if (::lstat((folder_ + entry.name).c_str(), &st) != 0) {
        entry.is_folder = false;
        return true;
      }
      // Links to files, and links that do not resolve, fall through. is_folder comes from lstat,
      // so such links read as files.
      if (S_ISLNK(st.st_mode)) {
        struct stat target;
        // A link to a folder could lead the walk in a circle.
        if (::stat((folder_ + entry.name).c_str(), &target) == 0 && S_ISDIR(target.st_mode))
          continue;
      }
      entry.is_folder = S_ISDIR(st.st_mode);
      return true;
    }
    return false;
  }

 private:
  std::string folder_;
  DIR* dir_ = nullptr;
};

}  // namespace

std::unique_ptr<FolderEnumeration> OpenFolderEnumeration(const std::string& folder) {
  auto entries = std::make_unique<DirEnumeration>(folder);
  if (!entries->Opened()) return nullptr;
  return entries;
}

}  // namespace finder

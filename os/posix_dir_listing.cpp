#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/date_time.h"
#include "os/dir_listing.h"

namespace os {

struct DirListing::Impl {
  DIR* dir = nullptr;
};

DirListing::DirListing() : impl_(std::make_unique<Impl>()) {}
DirListing::~DirListing() { Close(); }

void DirListing::Close() {
  if (impl_->dir) ::closedir(impl_->dir);
  impl_->dir = nullptr;
}

namespace {

// Fills `entry` from a stat of the name; false when the entry is gone.
bool Describe(int dir_fd, const char* name, DirEntry& entry) {
  struct stat st;
  std::uint32_t attributes = 0;
  bool linked = false;
  if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    linked = true;
    struct stat target;
    // A link is listed as what it points to; a dangling one as an empty file.
    if (::fstatat(dir_fd, name, &target, 0) == 0) st = target;
  }
  entry.Name = name;
  if (S_ISDIR(st.st_mode)) {
    attributes |= DirEntry::kDirectory;
    entry.Size = 0;
  } else {
    attributes |= DirEntry::kArchive;
    // FIFOs, sockets and devices would block or never end: listed as empty.
    entry.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) attributes |= DirEntry::kSystem;
  }
  if ((st.st_mode & S_IWUSR) == 0) attributes |= DirEntry::kReadOnly;
  if (name[0] == '.' && !(name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
    attributes |= DirEntry::kHidden;
  if (linked) attributes |= DirEntry::kLink;
  entry.Attributes = attributes;
  entry.LastWrite = UnixTimeToLocal(static_cast<std::int64_t>(st.st_mtime));
  return true;
}

}  // namespace

ListingStart DirListing::Open(const std::string& folder, DirEntry& first) {
  Close();
  impl_->dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!impl_->dir) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
      case EACCES:
      case EPERM:
        return ListingStart::Empty;
      default:
        return ListingStart::Failed;
    }
  }
  if (!Next(first)) {
    Close();
    return ListingStart::Empty;
  }
  return ListingStart::Ok;
}

bool DirListing::Next(DirEntry& entry) {
  if (!impl_->dir) return false;
  const int fd = ::dirfd(impl_->dir);
  for (;;) {
    errno = 0;
    struct dirent* d = ::readdir(impl_->dir);
    if (!d) return false;
    // An entry removed since the folder was read is passed over.
    if (Describe(fd, d->d_name, entry)) return true;
  }
}

FolderId IdentifyFolder(const std::string& path) {
  FolderId id;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    id.Volume = static_cast<std::uint64_t>(st.st_dev);
    id.Index = static_cast<std::uint64_t>(st.st_ino);
    id.Valid = true;
  }
  return id;
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace os

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "os/delete_tree.h"

// The tree is deleted through open folder handles, never by path: each
// folder is opened relative to its parent's handle with O_NOFOLLOW and
// O_DIRECTORY and must be the very folder (device and inode) that was seen
// listed; its entries are removed with unlinkat relative to that handle.
// Another process that renames a folder away and puts a link in its place
// during the deletion thus makes the deletion go on in the renamed folder
// (or stop), never through the link: unlinkat removes a link as a link, and
// a link is never opened as a folder.

namespace os {
namespace {

// An open folder handle, closed when it goes.
class Folder {
 public:
  Folder() = default;
  explicit Folder(int fd) : fd_(fd) {}
  ~Folder() { Reset(); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Folder& operator=(Folder&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the plain folder `name` of the open folder `parent`, never through
// a link, and makes it listable and writable for its owner. `seen` is what
// the entry was when looked at: the folder opened must be that one.
Folder OpenSubfolder(int parent, const char* name, const struct stat& seen) {
  Folder folder(::openat(parent, name, kFolderFlags));
  if (!folder.IsOpen() && errno == EACCES) {
    // Not readable for its owner: grant it on that very entry (never through
    // a link) and try again.
    ::fchmodat(parent, name, (seen.st_mode | S_IRWXU) & 07777, AT_SYMLINK_NOFOLLOW);
    folder = Folder(::openat(parent, name, kFolderFlags));
  }
  struct stat st;
  if (!folder.IsOpen() || ::fstat(folder.Fd(), &st) != 0 || !S_ISDIR(st.st_mode) || !SameEntry(st, seen))
    return Folder();
  if ((st.st_mode & S_IRWXU) != S_IRWXU) ::fchmod(folder.Fd(), (st.st_mode | S_IRWXU) & 07777);
  return folder;
}

// The names in the open folder, "." and ".." left out; empty when it cannot
// be listed.
std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  const int fd = ::dup(folder);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Deletes what the open folder `folder` holds (`self` is its identity,
// `path` names it for the list of what stayed). A subfolder is entered with
// the parent's handle closed, so that a deep tree holds two handles at a
// time, and left through its "..", which must be the parent it was entered
// from; when it is not (the subfolder was moved elsewhere meanwhile), the way
// back is lost: `folder` is left closed and this folder is named as undeleted.
void DeleteContents(Folder& folder, const struct stat& self, const std::string& path,
                    const std::function<bool()>& go_on, TreeDeletion& result) {
  for (const std::string& name : NamesIn(folder.Fd())) {
    if (go_on && !go_on()) result.Interrupted = true;
    if (result.Interrupted) return;
    struct stat st;
    if (::fstatat(folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      // Files, links and anything else: the name goes, never what it names.
      ::unlinkat(folder.Fd(), name.c_str(), 0);
      continue;
    }
    const std::string sub_path = path + '/' + name;
    Folder sub = OpenSubfolder(folder.Fd(), name.c_str(), st);
    if (!sub.IsOpen()) {
      result.Undeleted.push_back(sub_path);
      continue;
    }
    folder.Reset();
    DeleteContents(sub, st, sub_path, go_on, result);
    struct stat back;
    if (sub.IsOpen()) folder = Folder(::openat(sub.Fd(), "..", kFolderFlags));
    if (!folder.IsOpen() || ::fstat(folder.Fd(), &back) != 0 || !SameEntry(back, self)) {
      folder.Reset();
      result.Undeleted.push_back(path);
      return;
    }
    if (result.Interrupted) return;
    if (::unlinkat(folder.Fd(), name.c_str(), AT_REMOVEDIR) != 0) result.Undeleted.push_back(sub_path);
  }
}

// The components of `relative`, a path without "." or ".." or links.
std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : relative) {
    if (c != '/') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace

void DeleteCheckedTree(const std::string& root, const std::string& folder, const std::string& resolved,
                       const std::function<bool()>& go_on, TreeDeletion& result) {
  // The folder is reached from the root's handle one component at a time,
  // never through a link, so that the handle is a folder below the root
  // whatever has changed since the checks; it must also be the folder the
  // given name stands for.
  const std::vector<std::string> parts = Components(resolved.substr(root.size()));
  // The folders on the way are only passed through (O_PATH: they need not
  // be readable).
  Folder parent(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t i = 0; parent.IsOpen() && i + 1 < parts.size(); ++i)
    parent = Folder(::openat(parent.Fd(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat seen, named;
  if (parts.empty() || !parent.IsOpen() ||
      ::fstatat(parent.Fd(), parts.back().c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(seen.st_mode) ||
      ::lstat(folder.c_str(), &named) != 0 || !SameEntry(seen, named)) {
    result.Refused = true;
    return;
  }
  Folder top = OpenSubfolder(parent.Fd(), parts.back().c_str(), seen);
  if (!top.IsOpen()) {
    result.Refused = true;
    return;
  }
  DeleteContents(top, seen, folder, go_on, result);
  if (result.Interrupted || !top.IsOpen()) return;
  top.Reset();
  if (::unlinkat(parent.Fd(), parts.back().c_str(), AT_REMOVEDIR) != 0) result.Undeleted.push_back(folder);
}

bool ResolvePath(const std::string& path, std::string& resolved) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::canonical(path, ec);
  if (ec) return false;
  resolved = p.string();
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return true;
}

bool IsLinkEntry(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool RemoveLinkEntry(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool DeleteFileForced(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool SameResolvedPath(const std::string& a, const std::string& b) { return a == b; }

}  // namespace os

/*
 * Writes extracted files below a base folder and converts between POSIX times and DOS date-time
 * stamps. OutputFile::Create reaches the target's folder through descriptors without following
 * links, and opens the file with O_EXCL. When a name is already taken, it writes to a numbered
 * file beside it instead. Commit renames that aside file over the name, and Discard or the
 * destructor unlinks it. The free functions cover folder creation, attributes, stamps and the
 * volume's file system type.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "os/date_time.h"
#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/path.h"

namespace os {

namespace {

// The result is a packed DOS stamp, with the date in the high 16 bits and the time in the low 16.
std::uint32_t TmToDos(const std::tm& t) {
  // DOS years start at 1980, so earlier times are clamped to that year's first day.
  if (t.tm_year + 1900 < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01
  std::uint32_t date = static_cast<std::uint32_t>(((t.tm_year + 1900 - 1980) << 9) |
                                                  ((t.tm_mon + 1) << 5) | t.tm_mday);
  // Seconds are stored halved: 10:30:44 gives (10<<11)|(30<<5)|22 = 21462, and an odd second is
  // lost.
  std::uint32_t time = static_cast<std::uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  return (date << 16) | time;
}

std::uint32_t UnixToDos(std::time_t t) {
  std::tm tm{};
  // A time localtime_r cannot convert gives the stamp 0.
  if (!localtime_r(&t, &tm)) return 0;
  return TmToDos(tm);
}

// The caller's folder, created when missing and opened as it is.
int OpenBase(const std::string& base) {
  // An empty base means the working directory.
  const std::string b = base.empty() ? std::string(".") : base;
  // The base is created with its parents when missing; if that fails, open fails and -1
  // propagates.
  if (!IsDirectory(b)) MakeDirs(b);
  return ::open(b.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Enters each folder of `folders` ("a/b/c") from `fd`, creating the missing
// ones, and never follows a link: a link on the way fails. Takes `fd` over;
// returns the last folder's descriptor or -1.
int EnterFolders(int fd, const std::string& folders) {
  // i walks across the slash-separated parts; each step opens the next folder relative to the
  // previous descriptor and then closes the previous one.
  std::size_t i = 0;
  while (fd >= 0 && i < folders.size()) {
    std::size_t j = folders.find('/', i);
    if (j == std::string::npos) j = folders.size();
    const std::string part = folders.substr(i, j - i);
    i = j + 1;
    // Empty parts from doubled slashes and "." parts leave the descriptor where it is.
    if (part.empty() || part == ".") continue;
    int next = -1;
    // ".." is refused, making next -1 and ending the walk. EEXIST is accepted so existing folders
    // are entered, but O_NOFOLLOW makes a link in their place fail to open.
    if (part != ".." && (::mkdirat(fd, part.c_str(), 0777) == 0 || errno == EEXIST))
      next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  return fd;
}

// Example: "a/b/f.txt" gives folders "a/b" and name "f.txt"; "f.txt" gives no folders.
void SplitRelative(const std::string& relative, std::string& folders, std::string& name) {
  const std::size_t slash = relative.rfind('/');
  folders = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  name = slash == std::string::npos ? relative : relative.substr(slash + 1);
}

}  // namespace

// The file is closed before Discard so the aside file can be unlinked; dir_fd_ is closed last
// because Discard unlinks through it.
OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Discard();
  if (dir_fd_ >= 0) ::close(dir_fd_);
}

// Resets any previous state in the same order as the destructor before starting a new file.
bool OutputFile::Create(const std::string& base, const std::string& relative) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Discard();
  if (dir_fd_ >= 0) ::close(dir_fd_);
  dir_fd_ = -1;
  std::string folders;
  SplitRelative(relative, folders, name_);
  // target_ is the full path of the intended file, kept for naming the aside path.
  target_ = (base.empty() ? std::string() : WithTrailingSeparator(base)) + relative;
  // A relative path ending in a slash, ".", or ".." names no file and is refused before anything
  // is created.
  if (name_.empty() || name_ == "." || name_ == "..") return false;
  dir_fd_ = EnterFolders(OpenBase(base), folders);
  if (dir_fd_ < 0) return false;
  // O_EXCL with O_NOFOLLOW never opens an existing entry, so a link or an existing file at the
  // name is never written through.
  constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  do {
    fd_ = ::openat(dir_fd_, name_.c_str(), kNew, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ >= 0) return true;
  // Only an existing name leads to the aside attempt; any other failure ends Create.
  if (errno != EEXIST) return false;
  // Something is there already: write beside it.
  for (int i = 0; i < 1000 && fd_ < 0; ++i) {
    // Up to 1000 numbered candidates are tried, skipping names already taken; the loop stops early
    // once one opens.
    const std::string candidate = "~lvx" + std::to_string(i) + ".tmp";
    fd_ = ::openat(dir_fd_, candidate.c_str(), kNew, 0666);
    if (fd_ >= 0) {
      aside_name_ = candidate;
      // aside_ is the aside file's full path in the target's folder; aside_name_ is its name
      // relative to dir_fd_.
      aside_ = FolderOf(target_) + candidate;
    } else if (errno != EEXIST && errno != EINTR) {
      return false;
    }
  }
  return fd_ >= 0;
}

bool OutputFile::IsOpen() const { return fd_ >= 0; }

// Loops until every byte is written; a short write continues from where it stopped and EINTR is
// retried.
WriteResult OutputFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return WriteResult::kFailed;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      // ENOSPC is reported separately as a full disk; every other error counts as a failure.
      return errno == ENOSPC ? WriteResult::kDiskFull : WriteResult::kFailed;
    }
    // A write that makes no progress is treated as failure so the loop cannot spin.
    if (n == 0) return WriteResult::kFailed;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return WriteResult::kOk;
}

namespace {

// The time SetDosTime gives a file for `dos_stamp`.
bool DosStampToUnix(std::uint32_t dos_stamp, std::time_t& out) {
  std::tm tm{};
  std::uint32_t date = dos_stamp >> 16, time = dos_stamp & 0xFFFF;
  // The 7-bit year field counts from 1980, and tm_year counts from 1900, hence the added 80.
  tm.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>(date & 0x1F);
  tm.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>((time & 0x1F) * 2);
  // -1 lets mktime decide whether daylight saving applies on that local date.
  tm.tm_isdst = -1;
  // Stamps with impossible fields, such as month 0 or a doubled seconds value of 62, are rejected
  // before mktime would normalise them.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 59)
    return false;
  out = std::mktime(&tm);
  return out != static_cast<std::time_t>(-1);
}

}  // namespace

// Gives the listing time of the moment SetDosTime would store, so the two agree.
bool DosStampListedTime(std::uint32_t dos_stamp, double& local) {
  std::time_t t;
  if (!DosStampToUnix(dos_stamp, t)) return false;
  local = UnixTimeToLocal(static_cast<std::int64_t>(t));
  return true;
}

bool OutputFile::SetDosTime(std::uint32_t dos_stamp) {
  if (fd_ < 0) return false;
  std::time_t t;
  if (!DosStampToUnix(dos_stamp, t)) return false;
  struct timespec times[2];
  // Access and modification times are both set to the stamp's moment, with no fraction.
  times[0].tv_sec = times[1].tv_sec = t;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::futimens(fd_, times) == 0;
}

bool OutputFile::SetAttributes(std::uint32_t attributes) {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  // Only permission bits are kept from the file's current mode.
  mode_t mode = st.st_mode & 07777;
  // Read-only removes write permission for everyone; clearing it restores write access for the
  // owner only.
  if (attributes & kAttrReadOnly)
    mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
  else
    mode |= S_IWUSR;
  return ::fchmod(fd_, mode) == 0;
}

bool OutputFile::Close() {
  // Closing an already closed file counts as success.
  if (fd_ < 0) return true;
  int r = ::close(fd_);
  fd_ = -1;
  return r == 0;
}

bool OutputFile::Commit() {
  if (fd_ >= 0) Close();
  // Without an aside file there is nothing to rename, and the result is left to Replaces().
  if (aside_name_.empty() || dir_fd_ < 0) return !Replaces();
  // rename replaces a link or a hard link's name, never what it points to.
  if (::renameat(dir_fd_, aside_name_.c_str(), dir_fd_, name_.c_str()) != 0) {
    // A failed rename removes the aside file so nothing is left behind.
    Discard();
    return false;
  }
  aside_name_.clear();
  aside_.clear();
  return true;
}

// Does nothing unless an aside file exists; the file is closed first, then unlinked through the
// folder descriptor.
void OutputFile::Discard() {
  if (aside_name_.empty()) return;
  if (fd_ >= 0) Close();
  if (dir_fd_ >= 0) ::unlinkat(dir_fd_, aside_name_.c_str(), 0);
  aside_name_.clear();
  aside_.clear();
}

bool MakeDirsBelow(const std::string& base, const std::string& relative) {
  std::string folders = relative;
  while (!folders.empty() && folders.back() == '/') folders.pop_back();
  const int fd = EnterFolders(OpenBase(base), folders);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// stat follows links, so a link and its target count as the same file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool RenamePath(const std::string& from, const std::string& to) {
  // link() refuses an existing `to`; a link is moved as itself.
  if (PathExists(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // Each prefix ending at a slash, and finally the whole path, is created in turn: "a/b/c" tries
  // "a", "a/b", "a/b/c". Starting at 1 skips the root of an absolute path.
  for (std::size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  // The final check catches a prefix that exists but is not a folder, since mkdir reports EEXIST
  // for it too.
  return IsDirectory(path);
}

// lstat counts a dangling link as existing.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFileAt(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Only three results arise: a folder, a writable entry as archive, or archive plus read-only when
// the owner lacks write permission.
std::uint32_t GetAttributes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return kAttrInvalid;
  if (S_ISDIR(st.st_mode)) return kAttrDirectory;
  return (st.st_mode & S_IWUSR) ? kAttrArchive : (kAttrArchive | kAttrReadOnly);
}

bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  if (attributes & kAttrReadOnly)
    mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
  else
    mode |= S_IWUSR;
  return ::chmod(path.c_str(), mode) == 0;
}

std::uint32_t NowDosStamp() { return UnixToDos(std::time(nullptr)); }

std::uint32_t FileModifiedDosStamp(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return UnixToDos(st.st_mtime);
}

std::uint32_t FileCreatedDosStamp(const std::string& path) {
  // POSIX keeps no creation time; the change time is the nearest there is.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  // The change time also moves on permission or owner changes, so it can be later than the
  // creation.
  return UnixToDos(st.st_ctime);
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  // When the working directory cannot be read, "." is returned instead.
  if (!::getcwd(buf, sizeof buf)) return ".";
  return buf;
}

bool CheckVolume(const std::string& path, std::string& file_system) {
  struct statfs fs;
  std::string p = path.empty() ? "." : path;
  // A path that does not exist yet, such as a file still to be written, is checked through its
  // parent folder: "/x" uses "/", and a bare name uses ".".
  if (::statfs(p.c_str(), &fs) != 0) {
    std::size_t slash = p.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    if (::statfs(dir.c_str(), &fs) != 0) return false;
  }
  // The statfs type number is mapped to the names listed here; any other type is reported as
  // "unknown" and still counts as success.
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: file_system = "ext4"; break;
    case 0x01021994: file_system = "tmpfs"; break;
    case 0x4d44: file_system = "FAT"; break;
    case 0x9123683E: file_system = "btrfs"; break;
    case 0x58465342: file_system = "xfs"; break;
    case 0x794c7630: file_system = "overlay"; break;
    default: file_system = "unknown"; break;
  }
  return true;
}

// mkdir fails on anything existing, a dangling link included.
bool CreateNewFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

}  // namespace os

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "os/delete_tree.h"

namespace os {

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

bool PrepareFolderForDeletion(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const mode_t wanted = st.st_mode | S_IRWXU;
  if ((st.st_mode & 07777) != (wanted & 07777)) ::chmod(path.c_str(), wanted & 07777);
  return true;
}

bool FileIsItself(const std::string& path, const std::string&) { return !IsLinkEntry(path); }

bool DeleteFileForced(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool SameResolvedPath(const std::string& a, const std::string& b) { return a == b; }

}  // namespace os

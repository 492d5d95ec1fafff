/*
 * Implements the path operations with std::filesystem, reporting errors through return values
 * instead of exceptions. Links are inspected with symlink_status so that checks and removals apply
 * to the link itself, never its target.
 */
#include <filesystem>
#include <system_error>

#include "os/path_ops.h"

namespace os {

namespace fs = std::filesystem;

bool RealPathOf(const std::string& path, std::string& real) {
  std::error_code ec;
  // canonical follows every link and fails when any part is missing.
  fs::path p = fs::canonical(fs::path(path), ec);
  if (ec) return false;
  real = p.string();
  while (real.size() > 1 && real.back() == '/') real.pop_back();
  return true;
}

// Byte comparison, so case differences make two paths different.
bool SameRealPath(const std::string& a, const std::string& b) { return a == b; }

bool IsLinkPath(const std::string& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(fs::path(path), ec));
}

bool RemoveLinkPath(const std::string& path) {
  std::error_code ec;
  // Anything but a link is refused, so a folder's contents are never removed here.
  if (!IsLinkPath(path)) return false;
  return fs::remove(fs::path(path), ec) && !ec;
}

bool RemoveEmptyFolderAt(const std::string& path) {
  std::error_code ec;
  // symlink_status makes a link to a folder not a directory, so it is refused; remove then fails
  // on a folder that is not empty.
  if (!fs::is_directory(fs::symlink_status(fs::path(path), ec))) return false;
  return fs::remove(fs::path(path), ec) && !ec;
}

bool RenamePath(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Any entry at `to`, even a dangling link, refuses the rename, because rename would otherwise
  // replace it.
  if (fs::exists(fs::symlink_status(fs::path(to), ec))) return false;
  fs::rename(fs::path(from), fs::path(to), ec);
  return !ec;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  return fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace os

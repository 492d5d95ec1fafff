#include <windows.h>

#include <cstring>

#include "os/delete_tree.h"

namespace os {

bool ResolvePath(const std::string& path, std::string& resolved) {
  // Opening the folder follows every link on the way; the handle's final
  // path is where it really is.
  HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buffer[4 * MAX_PATH];
  const DWORD n = ::GetFinalPathNameByHandleA(h, buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(h);
  if (n == 0 || n >= sizeof buffer) return false;
  std::string p(buffer, n);
  if (p.rfind("\\\\?\\UNC\\", 0) == 0)
    p = "\\\\" + p.substr(8);
  else if (p.rfind("\\\\?\\", 0) == 0)
    p = p.substr(4);
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  resolved = p;
  return true;
}

bool IsLinkEntry(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveLinkEntry(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  ::SetFileAttributesA(path.c_str(), (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
  // A folder link (junction, directory symbolic link) goes with
  // RemoveDirectory, which removes the link and never touches its target.
  if (a & FILE_ATTRIBUTE_DIRECTORY) return ::RemoveDirectoryA(path.c_str()) != 0;
  return ::DeleteFileA(path.c_str()) != 0;
}

bool PrepareFolderForDeletion(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  if (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_DIRECTORY);
  return true;
}

bool FileIsItself(const std::string& path, const std::string& expected) {
  if (IsLinkEntry(path)) return false;
  std::string resolved;
  return ResolvePath(path, resolved) && SameResolvedPath(resolved, expected);
}

bool DeleteFileForced(const std::string& path) {
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return ::DeleteFileA(path.c_str()) != 0;
}

bool RemoveEmptyFolder(const std::string& path) { return ::RemoveDirectoryA(path.c_str()) != 0; }

bool SameResolvedPath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                                  b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace os

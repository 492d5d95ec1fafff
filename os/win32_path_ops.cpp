/*
 * Path operations through the ANSI Win32 API: finding where a path really leads, comparing such
 * paths, detecting and removing links, renaming, and copying. Unlike the other files here, paths
 * go to the system as they are, with no conversion and no long form.
 */
#include <windows.h>

#include "os/path_ops.h"

namespace os {

bool RealPathOf(const std::string& path, std::string& real) {
  // Opening the path follows every link on the way; the handle's final path
  // is where it really is.
  HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buffer[4 * MAX_PATH];
  const DWORD n = ::GetFinalPathNameByHandleA(h, buffer, sizeof buffer,
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(h);
  // A result at or above the buffer size is the size needed, meaning the path did not fit.
  if (n == 0 || n >= sizeof buffer) return false;
  std::string p(buffer, n);
  // "\\?\UNC\srv\sh" becomes "\\srv\sh" and "\\?\C:\x" becomes "C:\x". Trailing separators are
  // trimmed, but "C:\" is kept.
  if (p.rfind("\\\\?\\UNC\\", 0) == 0)
    p = "\\\\" + p.substr(8);
  else if (p.rfind("\\\\?\\", 0) == 0)
    p = p.substr(4);
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  real = p;
  return true;
}

// Lengths must match before the case-insensitive, invariant-locale comparison is made.
bool SameRealPath(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool IsLinkPath(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveLinkPath(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // A folder link goes with RemoveDirectory, which never touches its target.
  if (a & FILE_ATTRIBUTE_DIRECTORY) return ::RemoveDirectoryA(path.c_str()) != 0;
  return ::DeleteFileA(path.c_str()) != 0;
}

bool RemoveEmptyFolderAt(const std::string& path) { return ::RemoveDirectoryA(path.c_str()) != 0; }

// Fails if the destination already exists.
bool RenamePath(const std::string& from, const std::string& to) {
  return ::MoveFileA(from.c_str(), to.c_str()) != 0;
}

// An existing destination file is replaced.
bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

}  // namespace os

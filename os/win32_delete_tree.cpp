#include <windows.h>

#include "os/delete_tree.h"
#include "os/win32_long_path.h"

namespace os {

bool ResolvePath(const std::string& path, std::string& resolved) {
  // Opening the folder follows every link on the way; the handle's final
  // path is where it really is.
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= buffer.size()) {
    // Too small: n is the size needed, terminator included.
    buffer.assign(n, L'\0');
    n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  ::CloseHandle(h);
  if (n == 0 || n >= buffer.size()) return false;
  std::wstring p = buffer.substr(0, n);
  if (p.rfind(L"\\\\?\\UNC\\", 0) == 0)
    p = L"\\\\" + p.substr(8);
  else if (p.rfind(L"\\\\?\\", 0) == 0)
    p = p.substr(4);
  while (p.size() > 3 && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
  resolved = PathFromWide(p);
  return true;
}

bool IsLinkEntry(const std::string& path) {
  const DWORD a = ::GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveLinkEntry(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  ::SetFileAttributesW(wide.c_str(), (a & FILE_ATTRIBUTE_DIRECTORY) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
  // A folder link (junction, directory symbolic link) goes with
  // RemoveDirectory, which removes the link and never touches its target.
  if (a & FILE_ATTRIBUTE_DIRECTORY) return ::RemoveDirectoryW(wide.c_str()) != 0;
  return ::DeleteFileW(wide.c_str()) != 0;
}

bool PrepareFolderForDeletion(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  if (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_DIRECTORY);
  return true;
}

bool FileIsItself(const std::string& path, const std::string& expected) {
  if (IsLinkEntry(path)) return false;
  std::string resolved;
  return ResolvePath(path, resolved) && SameResolvedPath(resolved, expected);
}

bool DeleteFileForced(const std::string& path) {
  const std::wstring wide = WidePath(path);
  ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return ::DeleteFileW(wide.c_str()) != 0;
}

bool RemoveEmptyFolder(const std::string& path) { return ::RemoveDirectoryW(WidePath(path).c_str()) != 0; }

bool SameResolvedPath(const std::string& a, const std::string& b) {
  const std::wstring wa = PathToWide(a), wb = PathToWide(b);
  return wa.size() == wb.size() &&
         ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, wa.data(), static_cast<int>(wa.size()), wb.data(),
                          static_cast<int>(wb.size())) == CSTR_EQUAL;
}

}  // namespace os

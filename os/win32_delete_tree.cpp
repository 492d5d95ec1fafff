#include <windows.h>

#include <vector>

#include "os/delete_tree.h"
#include "os/dir_listing.h"
#include "os/path.h"
#include "os/win32_long_path.h"

// How the Windows deletion keeps inside its tree while another process swaps
// a folder for a link (a junction, a symbolic link, any reparse point):
// - a listed link is removed as a link (RemoveDirectory or DeleteFile on the
//   link itself), never entered;
// - before a subfolder is entered its path is resolved again (the handle's
//   final path, links followed) and must lie strictly below both its parent
//   and the root; a folder that turned into a reparse point is not entered;
// - a file is opened with FILE_FLAG_OPEN_REPARSE_POINT, so that the handle is
//   the entry itself, never what a link names; the handle must be a plain
//   file (no reparse point, no folder) whose final path is the one expected
//   below the already checked folder, and the file is deleted through that
//   same handle (delete disposition), so no swap between the check and the
//   deletion can redirect it. A folder swapped for a link after the check
//   therefore makes every one of its files fail the check: they stay, the
//   folder is named as undeleted, and nothing outside is touched;
// - an emptied folder goes with RemoveDirectory, which on a link removes the
//   link only.

namespace os {
namespace {

// The final path of an open handle in the form ResolvePath gives.
bool FinalPathOf(HANDLE h, std::string& resolved) {
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= buffer.size()) {
    buffer.assign(n, L'\0');
    n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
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

}  // namespace

bool ResolvePath(const std::string& path, std::string& resolved) {
  // Opening the folder follows every link on the way; the handle's final
  // path is where it really is.
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = FinalPathOf(h, resolved);
  ::CloseHandle(h);
  return ok;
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

namespace {

// Makes an existing folder writable for its owner; true when it is a plain
// folder (not a link).
bool PrepareFolderForDeletion(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  if (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_DIRECTORY);
  return true;
}

// Deletes the plain file at `path` through one handle, provided that the
// handle is the file at `expected` (resolved) and not a link.
bool DeleteFileIfItself(const std::string& path, const std::string& expected) {
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  std::string resolved;
  bool deleted = false;
  if (::GetFileInformationByHandle(h, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
      FinalPathOf(h, resolved) && SameResolvedPath(resolved, expected)) {
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
      FILE_BASIC_INFO basic{};  // zero times stay as they are
      basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
      ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    deleted = ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }
  ::CloseHandle(h);
  return deleted;
}

bool IsDot(const std::string& name) { return name == "." || name == ".."; }

// Deletes what `folder` holds; `resolved` is the folder's own resolved path,
// already known to lie below `root`.
void DeleteContents(const std::string& root, const std::string& folder, const std::string& resolved,
                    const std::function<bool()>& go_on, TreeDeletion& result) {
  std::vector<DirEntry> entries;
  {
    DirListing listing;
    DirEntry entry;
    if (listing.Open(folder, entry) != ListingStart::Ok) return;
    do {
      if (!IsDot(entry.Name)) entries.push_back(entry);
    } while (listing.Next(entry));
  }
  const std::string base = WithTrailingSeparator(folder);
  for (const DirEntry& e : entries) {
    if (go_on && !go_on()) result.Interrupted = true;
    if (result.Interrupted) return;
    const std::string path = base + e.Name;
    if (e.Attributes & DirEntry::kLink) {
      RemoveLinkEntry(path);
      continue;
    }
    if (!e.IsDirectory()) {
      DeleteFileIfItself(path, resolved + kPathSeparator + e.Name);
      continue;
    }
    // The entry must still be the plain subfolder it was listed as: its
    // resolved path is this folder's plus its name, below the root.
    std::string sub_resolved;
    if (!ResolvePath(path, sub_resolved) || !PathStrictlyBelow(resolved, sub_resolved) ||
        !PathStrictlyBelow(root, sub_resolved) || !PrepareFolderForDeletion(path)) {
      result.Undeleted.push_back(path);
      continue;
    }
    DeleteContents(root, path, sub_resolved, go_on, result);
    if (result.Interrupted) return;
    if (!RemoveEmptyFolder(path)) result.Undeleted.push_back(path);
  }
}

}  // namespace

void DeleteCheckedTree(const std::string& root, const std::string& folder, const std::string& resolved,
                       const std::function<bool()>& go_on, TreeDeletion& result) {
  if (!PrepareFolderForDeletion(folder)) {
    result.Refused = true;
    return;
  }
  DeleteContents(root, folder, resolved, go_on, result);
  if (!result.Interrupted && !RemoveEmptyFolder(folder)) result.Undeleted.push_back(folder);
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

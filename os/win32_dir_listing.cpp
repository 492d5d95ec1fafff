/*
 * Lists the entries of one folder through the Win32 find API, and identifies or checks folders by
 * path. Open closes any earlier search, starts a new one that matches every name in the folder,
 * and fills the first entry. Next then fills one more entry per call until it returns false, and
 * Close or the destructor ends the search. Open and Next both turn each find record into a
 * DirEntry through Describe. IdentifyFolder and FolderExists query a path directly and share no
 * state with the listing.
 */
#include <windows.h>

#include "os/dir_listing.h"
#include "os/win32_long_path.h"
#include "os/win32_time.h"

namespace os {

// Holds the open search handle, or INVALID_HANDLE_VALUE when no search is running.
struct DirListing::Impl {
  HANDLE find = INVALID_HANDLE_VALUE;
};

DirListing::DirListing() : impl_(std::make_unique<Impl>()) {}
DirListing::~DirListing() { Close(); }

// Safe to call more than once: the handle is reset after closing, so a later Close or the
// destructor does nothing.
void DirListing::Close() {
  if (impl_->find != INVALID_HANDLE_VALUE) ::FindClose(impl_->find);
  impl_->find = INVALID_HANDLE_VALUE;
}

namespace {

// Keeps only the low six bits of the Windows attributes and adds kLink for a reparse point. A
// folder's size is 0; a file's size joins the two 32-bit halves, so high 1 and low 5 give
// 4294967301.
void Describe(const WIN32_FIND_DATAW& data, DirEntry& entry) {
  entry.Name = PathFromWide(data.cFileName);
  const DWORD attr = data.dwFileAttributes;
  entry.Attributes = attr & 0x3F;
  if (attr & FILE_ATTRIBUTE_REPARSE_POINT) entry.Attributes |= DirEntry::kLink;
  entry.Size = (attr & FILE_ATTRIBUTE_DIRECTORY)
                   ? 0
                   : static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                               data.nFileSizeLow);
  entry.LastWrite = FileTimeToLocalDateTime(data.ftLastWriteTime);
}

}  // namespace

ListingStart DirListing::Open(const std::string& folder, DirEntry& first) {
  Close();
  std::string pattern = folder;
  // "C:\dir" becomes "C:\dir\*". An empty folder string gives just "*".
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW data;
  // Only the long names are wanted: the short ones are never looked at.
  impl_->find = ::FindFirstFileExW(WidePath(pattern).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, 0);
  if (impl_->find == INVALID_HANDLE_VALUE) {
    // A folder that is missing, unreadable or not a folder counts as an empty listing rather than
    // a failure; only other errors return Failed.
    switch (::GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_NO_MORE_FILES:
      case ERROR_ACCESS_DENIED:
      case ERROR_DIRECTORY:
        return ListingStart::Empty;
      default:
        return ListingStart::Failed;
    }
  }
  Describe(data, first);
  return ListingStart::Ok;
}

// Returns false once the search has ended or was never opened, and also on any read error.
bool DirListing::Next(DirEntry& entry) {
  if (impl_->find == INVALID_HANDLE_VALUE) return false;
  WIN32_FIND_DATAW data;
  if (!::FindNextFileW(impl_->find, &data)) return false;
  Describe(data, entry);
  return true;
}

// Access 0 with backup semantics lets a folder be opened only to read its identity. Valid stays
// false unless the path opens and is a folder.
FolderId IdentifyFolder(const std::string& path) {
  FolderId id;
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return id;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    id.Volume = info.dwVolumeSerialNumber;
    id.Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.Valid = true;
  }
  ::CloseHandle(h);
  return id;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attr = ::GetFileAttributesW(WidePath(path).c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace os

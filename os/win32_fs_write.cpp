/*
 * Creates output files under a base folder and provides the path, attribute and time helpers
 * around them. OutputFile::Create walks or creates the relative folders, refusing ".." and reparse
 * points, then creates the file new. If a file already exists there, it writes to a temporary file
 * beside it, remembered in aside_. Write, SetDosTime and SetAttributes then act on the open
 * handle; the attributes are held in pending_attributes_ until Close. Commit moves the temporary
 * file over target_, and Discard or the destructor deletes it. DOS stamps carry the local date in
 * the upper 16 bits and the time in the lower 16.
 */
#include <windows.h>

#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/path.h"
#include "os/win32_long_path.h"
#include "os/win32_time.h"

namespace os {

namespace {

// Converts UTC to local time, then to a DOS date and time packed as date << 16 | time. Returns 0
// if either conversion fails.
std::uint32_t FileTimeToDos(const FILETIME& utc) {
  FILETIME local;
  WORD date = 0, time = 0;
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToDosDateTime(&local, &date, &time))
    return 0;
  return (static_cast<std::uint32_t>(date) << 16) | time;
}

// Enters each folder of `folders` ("a\b\c") below `dir` (which ends in a
// separator), creating the missing ones; a reparse point (link, junction) on
// the way fails. `dir` ends as the last folder with its separator.
bool EnterFolders(std::string& dir, const std::string& folders) {
  std::size_t i = 0;
  while (i < folders.size()) {
    // Both separators split the parts, so "a/b\c" yields "a", "b" and "c".
    std::size_t j = folders.find_first_of("\\/", i);
    if (j == std::string::npos) j = folders.size();
    const std::string part = folders.substr(i, j - i);
    i = j + 1;
    // Empty and "." parts are skipped, so "a\\b" and ".\a" work. A ".." part fails the whole walk,
    // which keeps every folder below the start of dir.
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    dir += part;
    DWORD a = ::GetFileAttributesW(WidePath(dir).c_str());
    // ERROR_ALREADY_EXISTS is tolerated in case the folder appears between the check and the
    // create. The attributes are read again so that the next test judges what is really there.
    if (a == INVALID_FILE_ATTRIBUTES) {
      if (!::CreateDirectoryW(WidePath(dir).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
      a = ::GetFileAttributesW(WidePath(dir).c_str());
    }
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) ||
        (a & FILE_ATTRIBUTE_REPARSE_POINT))
      return false;
    dir += '\\';
  }
  return true;
}

// CREATE_NEW fails if any entry already has the name, so nothing existing is ever opened or
// truncated here.
HANDLE CreateNew(const std::string& path) {
  return ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool Exists(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

}  // namespace

// The handle is closed and cleared before Discard runs. As a result, pending attributes are not
// applied, and only the file written beside the target is deleted. A file created at the target
// itself stays.
OutputFile::~OutputFile() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  Discard();
}

// Example: base "C:\out" and relative "a\b.txt" give folders "a" and name "b.txt". After
// EnterFolders, target_ is "C:\out\a\b.txt". target_ is set before the checks, so it holds the
// requested path even when Create fails.
bool OutputFile::Create(const std::string& base, const std::string& relative) {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  Discard();
  pending_attributes_ = kAttrInvalid;
  const std::size_t sep = relative.find_last_of("\\/");
  const std::string folders = sep == std::string::npos ? std::string() : relative.substr(0, sep);
  const std::string name = sep == std::string::npos ? relative : relative.substr(sep + 1);
  std::string dir = base.empty() ? std::string() : WithTrailingSeparator(base);
  target_ = dir + relative;
  if (name.empty() || name == "." || name == "..") return false;
  // The result is ignored: if base still cannot be made, the later folder or file creation fails
  // instead.
  if (!dir.empty() && !IsDirectory(dir)) MakeDirs(dir);
  if (!EnterFolders(dir, folders)) return false;
  target_ = dir + name;
  HANDLE h = CreateNew(target_);
  if (h == INVALID_HANDLE_VALUE) {
    if (!Exists(::GetLastError())) return false;
    // Something is there already: write beside it.
    for (int i = 0; i < 1000 && h == INVALID_HANDLE_VALUE; ++i) {
      const std::string candidate = dir + "~lvx" + std::to_string(i) + ".tmp";
      h = CreateNew(candidate);
      if (h != INVALID_HANDLE_VALUE)
        aside_ = candidate;
      else if (!Exists(::GetLastError()))
        return false;
    }
    if (h == INVALID_HANDLE_VALUE) return false;
  }
  handle_ = h;
  return true;
}

bool OutputFile::IsOpen() const { return handle_ != nullptr; }

// Writes in chunks of at most 0x40000000 bytes until everything is written. A full disk is
// reported apart from other failures. A write that reports 0 bytes fails, so the loop cannot spin
// forever.
WriteResult OutputFile::Write(const void* data, std::size_t size) {
  if (!handle_) return WriteResult::kFailed;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(static_cast<HANDLE>(handle_), p, want, &done, nullptr)) {
      DWORD e = ::GetLastError();
      return (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL) ? WriteResult::kDiskFull
                                                                  : WriteResult::kFailed;
    }
    if (done == 0) return WriteResult::kFailed;
    p += done;
    size -= done;
  }
  return WriteResult::kOk;
}

// The reverse of FileTimeToDos: reads the upper 16 bits as the local DOS date and the lower 16 as
// the time, converts to UTC, then to the program's date value. Returns false if the stamp is not a
// valid DOS date or time.
bool DosStampListedTime(std::uint32_t dos_stamp, double& local) {
  FILETIME local_time, utc;
  if (!::DosDateTimeToFileTime(static_cast<WORD>(dos_stamp >> 16), static_cast<WORD>(dos_stamp), &local_time) ||
      !::LocalFileTimeToFileTime(&local_time, &utc))
    return false;
  local = FileTimeToLocalDateTime(utc);
  return true;
}

// Sets only the last-write time, on whichever file Create opened: the target or the file beside
// it.
bool OutputFile::SetDosTime(std::uint32_t dos_stamp) {
  if (!handle_) return false;
  FILETIME local, utc;
  if (!::DosDateTimeToFileTime(static_cast<WORD>(dos_stamp >> 16), static_cast<WORD>(dos_stamp), &local) ||
      !::LocalFileTimeToFileTime(&local, &utc))
    return false;
  return ::SetFileTime(static_cast<HANDLE>(handle_), nullptr, nullptr, &utc) != 0;
}

bool OutputFile::SetAttributes(std::uint32_t attributes) {
  if (!handle_) return false;
  // Applied when the file is closed, to the file this object created.
  pending_attributes_ = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  return true;
}

// Returns the result of closing the handle. Applying the pending attributes may fail, and that
// does not change the result. A value of 0 is sent as FILE_ATTRIBUTE_NORMAL, so every settable
// attribute is cleared.
bool OutputFile::Close() {
  if (!handle_) return true;
  BOOL ok = ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  if (pending_attributes_ != kAttrInvalid) {
    const DWORD a = pending_attributes_ ? pending_attributes_ : FILE_ATTRIBUTE_NORMAL;
    ::SetFileAttributesW(WidePath(WrittenPath()).c_str(), a);
    pending_attributes_ = kAttrInvalid;
  }
  return ok != 0;
}

// Closing first applies any pending attributes. With no file written beside the target, the file
// already sits at target_ and nothing is moved.
bool OutputFile::Commit() {
  if (handle_) Close();
  if (aside_.empty()) return true;
  bool moved = ::MoveFileExW(WidePath(aside_).c_str(), WidePath(target_).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!moved) {
    // A link or junction at the target is removed, never written through; a
    // plain read-only file loses its read-only attribute first.
    const DWORD a = ::GetFileAttributesW(WidePath(target_).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
      if (a & FILE_ATTRIBUTE_DIRECTORY)
        ::RemoveDirectoryW(WidePath(target_).c_str());
      else
        ::DeleteFileW(WidePath(target_).c_str());
    } else if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) &&
               !(a & FILE_ATTRIBUTE_DIRECTORY)) {
      ::SetFileAttributesW(WidePath(target_).c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    // Second and last try, after the link was removed or the read-only attribute cleared.
    moved = ::MoveFileExW(WidePath(aside_).c_str(), WidePath(target_).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  }
  // A failed move deletes the file written beside the target, so the object keeps no leftover
  // temporary file.
  if (!moved) {
    Discard();
    return false;
  }
  aside_.clear();
  return true;
}

// The attributes are reset first because Close may have made the file read-only, and a read-only
// file cannot be deleted.
void OutputFile::Discard() {
  if (aside_.empty()) return;
  if (handle_) Close();
  ::SetFileAttributesW(WidePath(aside_).c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(WidePath(aside_).c_str());
  aside_.clear();
}

// Prepares base the same way Create does, then lets EnterFolders refuse ".." and reparse points in
// relative.
bool MakeDirsBelow(const std::string& base, const std::string& relative) {
  std::string dir = base.empty() ? std::string() : WithTrailingSeparator(base);
  if (!dir.empty() && !IsDirectory(dir)) MakeDirs(dir);
  return EnterFolders(dir, relative);
}

// Opening the paths follows links, so a link and its target compare equal. Returns false if either
// path cannot be opened.
bool SameFile(const std::string& a, const std::string& b) {
  auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return identify(a, ia) && identify(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool IsLink(const std::string& path) {
  const DWORD a = ::GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Flags 0: fails if the destination exists, and moves only within one volume.
bool RenamePath(const std::string& from, const std::string& to) {
  return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0) != 0;
}

// Creates every missing folder along the path, outermost first. Trailing separators are trimmed,
// but at least three characters stay, so "C:\" is kept.
bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::string p = path;
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  std::size_t start = 0;
  // Skips "C:" so that the first prefix tried is a folder below the drive root.
  if (p.size() >= 2 && p[1] == ':') start = 2;
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    // \\server\share: the share itself is not created.
    std::size_t s = p.find('\\', 2);
    s = s == std::string::npos ? p.size() : p.find('\\', s + 1);
    start = s == std::string::npos ? p.size() : s;
  }
  // Example "C:\a\b": start is 2, and the loop creates "C:\a" at the separator, then "C:\a\b" at
  // the end. For a bare "\\srv\sh", start equals the length and nothing is created.
  for (std::size_t i = start + 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '\\' && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (!::CreateDirectoryW(WidePath(part).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
        !IsDirectory(part))
      return false;
  }
  // The final answer comes from the original path, not from the results of the individual steps.
  return IsDirectory(path);
}

bool PathExists(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  DWORD a = ::GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(const std::string& path) { return ::DeleteFileW(WidePath(path).c_str()) != 0; }

// A missing or unreadable path yields kAttrInvalid, not 0.
std::uint32_t GetAttributes(const std::string& path) {
  DWORD a = ::GetFileAttributesW(WidePath(path).c_str());
  return a == INVALID_FILE_ATTRIBUTES ? kAttrInvalid : static_cast<std::uint32_t>(a);
}

// Only the read-only, hidden, system and archive bits are passed on. If none of them is set,
// FILE_ATTRIBUTE_NORMAL clears them all.
bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  DWORD a = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE);
  return ::SetFileAttributesW(WidePath(path).c_str(), a ? a : FILE_ATTRIBUTE_NORMAL) != 0;
}

// Current time as a local DOS stamp, or 0 if the conversion fails.
std::uint32_t NowDosStamp() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return FileTimeToDos(now);
}

// Returns 0 when the path cannot be queried or the time does not convert.
std::uint32_t FileModifiedDosStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &d)) return 0;
  return FileTimeToDos(d.ftLastWriteTime);
}

std::uint32_t FileCreatedDosStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &d)) return 0;
  return FileTimeToDos(d.ftCreationTime);
}

// When the buffer is too small, the first call returns the size needed including the terminator;
// on success, it returns the length without it. If the folder changes between the two calls and no
// longer fits, or either call fails, the result is ".".
std::string CurrentDirectory() {
  std::wstring buf(MAX_PATH + 1, L'\0');
  DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
  if (n >= buf.size()) {
    buf.assign(n, L'\0');
    n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
  }
  if (n == 0 || n >= buf.size()) return ".";
  return PathFromWide(std::wstring_view(buf.data(), n));
}

bool CheckVolume(const std::string& path, std::string& file_system) {
  // The root of the path's drive or share; a relative path is on the current
  // folder's drive.
  std::string full = path;
  const std::wstring wide = PathToWide(path);
  // The first call asks only for the buffer size. The full path is used only if the second call
  // fits it.
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n > 0) {
    std::wstring buf(n, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), n, buf.data(), nullptr);
    if (got > 0 && got < n) full = PathFromWide(std::wstring_view(buf.data(), got));
  }
  std::string root;
  // A drive path gives a root such as "C:\". A UNC path gives "\\server\share\", taken up to the
  // separator after the share. Any other form fails.
  if (full.size() >= 2 && full[1] == ':') {
    root = full.substr(0, 2) + "\\";
  } else if (full.size() > 2 && full[0] == '\\' && full[1] == '\\') {
    std::size_t s = full.find('\\', 2);
    if (s == std::string::npos) return false;
    std::size_t e = full.find('\\', s + 1);
    root = (e == std::string::npos ? full : full.substr(0, e)) + "\\";
  } else {
    return false;
  }
  const std::wstring wide_root = PathToWide(root);
  ULARGE_INTEGER total;
  // Serves only to check that the volume answers; the total is not used. The file system name
  // comes from the second query.
  if (!::GetDiskFreeSpaceExW(wide_root.c_str(), nullptr, &total, nullptr)) return false;
  wchar_t fs[MAX_PATH + 1] = {0};
  if (!::GetVolumeInformationW(wide_root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fs, MAX_PATH + 1))
    return false;
  file_system = PathFromWide(fs);
  return true;
}

// CreateDirectoryW fails on anything existing (a reparse point included),
// and on a path too long for the rest of this layer to reach again.
bool CreateNewFolder(const std::string& path) {
  // Makes exactly one folder and fails if its parent is missing, unlike MakeDirs.
  if (path.empty() || PathLength(path) > kLongestFolderPath) return false;
  return ::CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
}

}  // namespace os

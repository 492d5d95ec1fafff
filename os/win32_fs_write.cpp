#include <windows.h>

#include "os/fs_write.h"

namespace os {

namespace {

std::uint32_t FileTimeToDos(const FILETIME& utc) {
  FILETIME local;
  WORD date = 0, time = 0;
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToDosDateTime(&local, &date, &time))
    return 0;
  return (static_cast<std::uint32_t>(date) << 16) | time;
}

bool IsReparsePoint(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

OutputFile::~OutputFile() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}

bool OutputFile::Create(const std::string& path) {
  if (handle_) Close();
  // A link or junction at the target is removed, not written through.
  if (IsReparsePoint(path)) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::DeleteFileA(path.c_str())) ::RemoveDirectoryA(path.c_str());
  }
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool OutputFile::IsOpen() const { return handle_ != nullptr; }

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

bool OutputFile::SetDosTime(std::uint32_t dos_stamp) {
  if (!handle_) return false;
  FILETIME local, utc;
  if (!::DosDateTimeToFileTime(static_cast<WORD>(dos_stamp >> 16), static_cast<WORD>(dos_stamp), &local) ||
      !::LocalFileTimeToFileTime(&local, &utc))
    return false;
  return ::SetFileTime(static_cast<HANDLE>(handle_), nullptr, nullptr, &utc) != 0;
}

bool OutputFile::Close() {
  if (!handle_) return true;
  BOOL ok = ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  return ok != 0;
}

bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::string p = path;
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  std::size_t start = 0;
  if (p.size() >= 2 && p[1] == ':') start = 2;
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    // \\server\share: the share itself is not created.
    std::size_t s = p.find('\\', 2);
    s = s == std::string::npos ? p.size() : p.find('\\', s + 1);
    start = s == std::string::npos ? p.size() : s;
  }
  for (std::size_t i = start + 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '\\' && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (!::CreateDirectoryA(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
        !IsDirectory(part))
      return false;
  }
  return IsDirectory(path);
}

bool PathExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

std::uint32_t GetAttributes(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a == INVALID_FILE_ATTRIBUTES ? kAttrInvalid : static_cast<std::uint32_t>(a);
}

bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  DWORD a = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE);
  return ::SetFileAttributesA(path.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL) != 0;
}

std::uint32_t NowDosStamp() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return FileTimeToDos(now);
}

std::uint32_t FileModifiedDosStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
  return FileTimeToDos(d.ftLastWriteTime);
}

std::uint32_t FileCreatedDosStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
  return FileTimeToDos(d.ftCreationTime);
}

std::string CurrentDirectory() {
  char buf[MAX_PATH + 1];
  DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
  if (n == 0 || n > MAX_PATH) return ".";
  return std::string(buf, n);
}

bool CheckVolume(const std::string& path, std::string& file_system) {
  // The root of the path's drive or share; a relative path is on the current
  // folder's drive.
  std::string full = path;
  char buf[MAX_PATH + 1];
  DWORD n = ::GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  if (n > 0 && n <= MAX_PATH) full.assign(buf, n);
  std::string root;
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
  ULARGE_INTEGER total;
  if (!::GetDiskFreeSpaceExA(root.c_str(), nullptr, &total, nullptr)) return false;
  char fs[MAX_PATH + 1] = {0};
  if (!::GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fs, sizeof fs))
    return false;
  file_system = fs;
  return true;
}

}  // namespace os

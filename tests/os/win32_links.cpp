#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "os/win32_long_path.h"
#include "tests/os/links.h"

namespace {

// A junction (mount-point reparse point) at `at`, a new empty folder.
bool MakeJunction(const std::string& target, const std::string& at, std::string& why) {
  wchar_t full[MAX_PATH];
  if (!::GetFullPathNameW(os::PathToWide(target).c_str(), MAX_PATH, full, nullptr)) return false;
  const std::wstring wide = std::wstring(L"\\??\\") + full;
  const std::size_t name_bytes = wide.size() * sizeof(wchar_t);
  // ReparseTag, ReparseDataLength, Reserved, then the mount-point fields and
  // the substitute name followed by an empty print name.
  const std::size_t header = 8, fields = 8;
  std::vector<unsigned char> buffer(header + fields + name_bytes + 2 * sizeof(wchar_t), 0);
  auto put16 = [&](std::size_t at_offset, std::size_t v) {
    buffer[at_offset] = static_cast<unsigned char>(v & 0xFF);
    buffer[at_offset + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, 4);
  put16(4, buffer.size() - header);
  put16(8, 0);                                  // substitute name offset
  put16(10, name_bytes);                        // substitute name length
  put16(12, name_bytes + sizeof(wchar_t));      // print name offset
  put16(14, 0);                                 // print name length
  std::memcpy(buffer.data() + header + fields, wide.data(), name_bytes);
  if (!::CreateDirectoryW(os::PathToWide(at).c_str(), nullptr)) {
    why = "cannot create the junction's folder";
    return false;
  }
  HANDLE h = ::CreateFileW(os::PathToWide(at).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ::RemoveDirectoryW(os::PathToWide(at).c_str());
    why = "cannot open the junction's folder";
    return false;
  }
  DWORD returned = 0;
  const BOOL ok = ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    nullptr, 0, &returned, nullptr);
  const DWORD error = ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    ::RemoveDirectoryW(os::PathToWide(at).c_str());
    why += "; junction refused (error " + std::to_string(error) + ")";
    return false;
  }
  return true;
}

using ToUnix = char*(__cdecl*)(const wchar_t*);

// The host's path of a Windows path under Wine ("" elsewhere).
std::string UnixPath(const std::string& path) {
  auto to_unix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!to_unix) return {};
  wchar_t full[MAX_PATH];
  if (!::GetFullPathNameW(os::PathToWide(path).c_str(), MAX_PATH, full, nullptr)) return {};
  char* u = to_unix(full);
  if (!u) return {};
  std::string out(u);
  ::HeapFree(::GetProcessHeap(), 0, u);
  return out;
}

// Runs a program of the host (Wine starts ELF programs natively) and waits.
bool RunHost(const char* program, std::string command, std::string& why) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The host's paths are UTF-8: through the wide form they reach it as such.
  std::wstring wide_command = os::PathToWide(command);
  if (!::CreateProcessW(os::PathToWide(program).c_str(), wide_command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
    why += std::string("; ") + program + " not started (error " + std::to_string(::GetLastError()) + ")";
    return false;
  }
  ::WaitForSingleObject(pi.hProcess, 10000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

// Under Wine the system makes no links, but a Unix symbolic link made beside
// it shows to Windows programs as a reparse point: made with the host's ln.
bool MakeHostLink(const std::string& target, const std::string& at, std::string& why) {
  const std::string t = UnixPath(target), a = UnixPath(at);
  if (t.empty() || a.empty()) return false;
  if (!RunHost("/bin/ln", "/bin/ln -s \"" + t + "\" \"" + a + "\"", why)) return false;
  for (int i = 0; i < 50 && ::GetFileAttributesW(os::PathToWide(at).c_str()) == INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(20);
  if (::GetFileAttributesW(os::PathToWide(at).c_str()) == INVALID_FILE_ATTRIBUTES) {
    why += "; host ln made nothing";
    return false;
  }
  return true;
}

}  // namespace

bool MakeLink(const std::string& target, const std::string& at, bool folder, std::string& why) {
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged create
  if (::CreateSymbolicLinkW(os::PathToWide(at).c_str(), os::PathToWide(target).c_str(), flags)) {
    // Some systems answer yes without making anything.
    if (::GetFileAttributesW(os::PathToWide(at).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  }
  why = "symbolic link refused (error " + std::to_string(::GetLastError()) + ")";
  if (folder && MakeJunction(target, at, why)) return true;
  return MakeHostLink(target, at, why);
}

bool RemoveLink(const std::string& at) {
  const DWORD a = ::GetFileAttributesW(os::PathToWide(at).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return true;
  if ((a & FILE_ATTRIBUTE_DIRECTORY) && ::RemoveDirectoryW(os::PathToWide(at).c_str())) return true;
  // Under Wine only the host removes its links safely.
  std::string why;
  const std::string u = UnixPath(at);
  if (!u.empty()) RunHost("/bin/rm", "/bin/rm -f \"" + u + "\"", why);
  return ::GetFileAttributesW(os::PathToWide(at).c_str()) == INVALID_FILE_ATTRIBUTES;
}

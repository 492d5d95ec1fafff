#include "tests/support/file_links.h"

#ifdef _WIN32
#include <windows.h>

#include "os/win32_long_path.h"
#else
#include <unistd.h>
#endif

namespace test_links {

#ifdef _WIN32
namespace {

// Under Wine: the Unix path of a Windows path (empty elsewhere).
std::string UnixPath(const std::string& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  auto to_unix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (!to_unix) return {};
  char* unix_path = to_unix(os::PathToWide(path).c_str());
  if (!unix_path) return {};
  std::string out = unix_path;
  ::HeapFree(::GetProcessHeap(), 0, unix_path);
  return out;
}

// Under Wine a Windows program can start a Unix one: "ln -s" makes the kind
// of link a Linux user (or a hostile archive unpacked earlier) leaves behind.
bool UnixSymlink(const std::string& target, const std::string& link) {
  const std::string unix_target = UnixPath(target), unix_link = UnixPath(link);
  if (unix_target.empty() || unix_link.empty()) return false;
  std::string command = "/bin/ln -s \"" + unix_target + "\" \"" + unix_link + "\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring wide_command = os::PathToWide(command);
  if (!::CreateProcessW(L"Z:\\bin\\ln", wide_command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
    return false;
  ::WaitForSingleObject(pi.hProcess, 10000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  // The handle of a Unix process is signalled at once: wait for the link.
  for (int i = 0; i < 1000 && ::GetFileAttributesW(os::PathToWide(link).c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
    ::Sleep(10);
  return true;
}

}  // namespace

bool MakeSymlink(const std::string& target, const std::string& link, bool folder) {
  // 0x2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE (developer mode).
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;
  // Wine answers CreateSymbolicLink with success and makes nothing.
  const std::wstring wide_link = os::PathToWide(link), wide_target = os::PathToWide(target);
  if ((!::CreateSymbolicLinkW(wide_link.c_str(), wide_target.c_str(), flags) ||
       ::GetFileAttributesW(wide_link.c_str()) == INVALID_FILE_ATTRIBUTES) &&
      !UnixSymlink(target, link))
    return false;
  // A link that does not lead to its target is no link for these tests.
  const DWORD a = ::GetFileAttributesW(wide_link.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (!folder || (a & FILE_ATTRIBUTE_DIRECTORY));
}

bool MakeHardLink(const std::string& target, const std::string& link) {
  return ::CreateHardLinkW(os::PathToWide(link).c_str(), os::PathToWide(target).c_str(), nullptr) != 0;
}
#else
bool MakeSymlink(const std::string& target, const std::string& link, bool) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool MakeHardLink(const std::string& target, const std::string& link) {
  return ::link(target.c_str(), link.c_str()) == 0;
}
#endif

}  // namespace test_links

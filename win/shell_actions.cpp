#include "win/shell_actions.h"

#include <shellapi.h>
#include <shlobj.h>

namespace win {

namespace {

// A list of paths for the shell's file operation: each ended by a NUL, the
// list by another.
std::string DoubleNulList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) {
    list += p;
    list += '\0';
  }
  list += '\0';
  return list;
}

std::wstring Wide(const std::string& ansi) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return wide;
}

class WindowsShell final : public ShellActions {
 public:
  bool Execute(HWND owner, const std::string& verb, const std::string& file,
               const std::string& parameters) override {
    HINSTANCE r = ::ShellExecuteA(owner, verb.c_str(), file.c_str(),
                                  parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
  }
  bool StartCommandLine(const std::string& command_line) override {
    std::wstring line = Wide(command_line);
    if (line.empty()) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
  }
  bool CopyFiles(HWND owner, const std::vector<std::string>& sources, const std::string& folder) override {
    if (sources.empty()) return false;
    std::string from = DoubleNulList(sources), to = DoubleNulList({folder});
    SHFILEOPSTRUCTA op{};
    op.hwnd = owner;
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    return ::SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
  }
  bool DeleteToRecycleBin(HWND owner, const std::string& path) override {
    std::string from = DoubleNulList({path});
    SHFILEOPSTRUCTA op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO;
    return ::SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
  }
  std::string SendToFolder() override {
    char path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, path, CSIDL_SENDTO, FALSE)) return {};
    return path;
  }
};

ShellActions* g_actions = nullptr;

}  // namespace

std::string WindowsFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT n = ::GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return {};
  const int size = ::WideCharToMultiByte(CP_ACP, 0, folder, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string ansi(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, folder, static_cast<int>(n), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

ShellActions& SystemShell() {
  static WindowsShell shell;
  return shell;
}

ShellActions& Shell() { return g_actions ? *g_actions : SystemShell(); }

void SetShellActions(ShellActions* actions) { g_actions = actions; }

}  // namespace win

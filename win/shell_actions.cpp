/*
 * Implements ShellActions on the Windows shell and chooses which implementation callers get.
 * Shell() returns the object passed to SetShellActions, or a function-local WindowsShell when none
 * is set; that pointer is not owned, so a replacement must outlive its use. Copies and deletes go
 * through SHFileOperationW with their paths packed into NUL-separated lists.
 */
#include "win/shell_actions.h"

#include <shellapi.h>
#include <shlobj.h>

#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace win {

namespace {

// A list of paths for the shell's file operation: each ended by a NUL, the
// list by another.
std::wstring DoubleNulList(const std::vector<std::string>& paths) {
  // Example: {"a", "b"} becomes a, NUL, b, NUL, NUL; the final NUL ends the list.
  std::wstring list;
  for (const std::string& p : paths) {
    list += os::PathToWide(p);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

class WindowsShell final : public ShellActions {
 public:
  bool Execute(HWND owner, const std::string& verb, const std::string& file,
               const std::string& parameters) override {
    const std::wstring wide_file = os::PathToWide(file), wide_parameters = os::PathToWide(parameters);
    HINSTANCE r = ::ShellExecuteW(owner, TextToWide(verb).c_str(), wide_file.c_str(),
                                  parameters.empty() ? nullptr : wide_parameters.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
  }
  bool StartCommandLine(const std::string& command_line) override {
    // CreateProcessW may write into its command-line buffer, so it gets a mutable copy; an empty
    // line fails before any call.
    std::wstring line = os::PathToWide(command_line);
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
    std::wstring from = DoubleNulList(sources), to = DoubleNulList({folder});
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    // Success needs a zero result and no operation the user aborted.
    return ::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
  }
  bool DeleteToRecycleBin(HWND owner, const std::string& path) override {
    std::wstring from = DoubleNulList({path});
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO;
    return ::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
  }
  std::string SendToFolder() override {
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, CSIDL_SENDTO, FALSE)) return {};
    return os::PathFromWide(path);
  }
};

ShellActions* g_actions = nullptr;

}  // namespace

std::string WindowsFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT n = ::GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
  // A result above MAX_PATH is the size needed, not a copied length, so the buffer was too small.
  if (n == 0 || n > MAX_PATH) return {};
  return os::PathFromWide(std::wstring_view(folder, n));
}

ShellActions& SystemShell() {
  static WindowsShell shell;
  return shell;
}

// The system shell answers whenever no replacement is set.
ShellActions& Shell() { return g_actions ? *g_actions : SystemShell(); }

void SetShellActions(ShellActions* actions) { g_actions = actions; }

}  // namespace win

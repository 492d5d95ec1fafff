#include "win/file_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace win {

namespace {
FileDialogHook g_hook;
}

void SetFileDialogHook(FileDialogHook hook) { g_hook = std::move(hook); }

std::string RunFileDialog(HWND owner, const FileDialogRequest& request) {
  if (g_hook) return g_hook(request);
  // The filter's "|" separators become the NULs the dialog wants.
  std::wstring filter = TextToWide(request.filter);
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  // Room for a long path: the dialog fills what it has.
  std::wstring file(32768, L'\0');
  // A proposed name can hold characters no file name may (a query such as
  // "a:b"); those are left out of the proposal.
  const std::wstring forbidden = L"\\/:*?\"<>|";
  std::wstring proposed;
  for (wchar_t c : os::PathToWide(request.file_name))
    if (forbidden.find(c) == std::wstring::npos && c >= L' ') proposed.push_back(c);
  if (proposed.size() >= file.size()) proposed.resize(file.size() - 1);
  std::copy(proposed.begin(), proposed.end(), file.begin());
  const std::wstring initial_dir = os::PathToWide(request.initial_dir);
  const std::wstring default_ext = TextToWide(request.default_ext);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initial_dir.empty() ? nullptr : initial_dir.c_str();
  ofn.lpstrDefExt = default_ext.empty() ? nullptr : default_ext.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
              (request.save ? 0 : OFN_FILEMUSTEXIST);
  BOOL ok = request.save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
  if (!ok) return {};
  return os::PathFromWide(file.c_str());
}

}  // namespace win

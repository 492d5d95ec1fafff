#include "win/file_dialog.h"

#include <commdlg.h>

#include <algorithm>

namespace win {

namespace {
FileDialogHook g_hook;
}

void SetFileDialogHook(FileDialogHook hook) { g_hook = std::move(hook); }

std::string RunFileDialog(HWND owner, const FileDialogRequest& request) {
  if (g_hook) return g_hook(request);
  // The filter's "|" separators become the NULs the dialog wants.
  std::string filter = request.filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.push_back('\0');
  filter.push_back('\0');
  std::string file(MAX_PATH * 4, '\0');
  // A proposed name can hold characters no file name may (a query such as
  // "a:b"); those are left out of the proposal.
  const std::string forbidden = "\\/:*?\"<>|";
  std::string proposed;
  for (char c : request.file_name)
    if (forbidden.find(c) == std::string::npos && static_cast<unsigned char>(c) >= ' ')
      proposed.push_back(c);
  if (proposed.size() >= file.size()) proposed.resize(file.size() - 1);
  std::copy(proposed.begin(), proposed.end(), file.begin());
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = request.initial_dir.empty() ? nullptr : request.initial_dir.c_str();
  ofn.lpstrDefExt = request.default_ext.empty() ? nullptr : request.default_ext.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
              (request.save ? 0 : OFN_FILEMUSTEXIST);
  BOOL ok = request.save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
  if (!ok) return {};
  return std::string(file.c_str());
}

}  // namespace win

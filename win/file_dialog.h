// The platform's open and save dialogs for one file. Tests answer them
// through a hook so that none blocks a run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

struct FileDialogRequest {
  bool save = false;
  std::string filter;       // "Text (*.txt)|*.txt|All (*.*)|*.*"
  std::string default_ext;  // without the dot; save only
  std::string file_name;    // proposed name; save only
  std::string initial_dir;
};

// Gets the request, returns the chosen path or an empty string for Cancel.
using FileDialogHook = std::function<std::string(const FileDialogRequest& request)>;
void SetFileDialogHook(FileDialogHook hook);

std::string RunFileDialog(HWND owner, const FileDialogRequest& request);

}  // namespace win

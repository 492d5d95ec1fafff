// What the main-window tests share: scratch folders, answers for the message
// boxes and file dialogs, and readers of the controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "mainwindow/win32_lorvex_f1.h"
#include "win32_scratch_folder.h"

namespace lorvex_test {

std::string W(const char* utf8);
// A path or name written in the test's source, in path form.
std::string P(const char* utf8);

using test_support::ScratchFolder;

std::string ReadFile(const std::string& path);

// Moves `path` to the Recycle Bin as the shell does, without the shell's
// question (for stand-ins of the shell's delete).
bool RecycleWithoutAsking(HWND owner, const std::string& path);

// Message boxes and file dialogs answered in the test, with what they were asked.
class HookedDialogs {
 public:
  HookedDialogs();
  ~HookedDialogs();
  std::vector<std::string> messages;
  std::vector<std::string> dialog_names;  // proposed names of the save dialogs
  std::vector<std::string> dialog_folders;  // the folders the file dialogs start in
  std::string file_answer;                // the path the file dialogs return
};

// A window's text as Windows-1251 text, and one that holds names (path form).
std::string WindowText(HWND hwnd);
std::string PathWindowText(HWND hwnd);
std::string StatusText(const mainwindow::TLorvexF1& form, int panel);
// Row `row`, column `column` of the result list, asked from the control
// (LVM_GETITEMTEXTW), in path form.
std::string CellText(HWND list_view, int row, int column);
std::vector<std::vector<std::string>> ReadRows(HWND list_view);

// A form on a settings file of its own in `folder`.
std::string IniPath(const ScratchFolder& folder);

}  // namespace lorvex_test

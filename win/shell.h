// The shell: its folder browser and executing a file with a verb. Tests answer
// both through hooks.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

namespace win {

// Stands in for the folder browser: gets the title and the initial folder,
// returns the chosen folder or an empty string for Cancel.
using FolderBrowserHook =
    std::function<std::string(const std::string& title, const std::string& initial)>;
void SetFolderBrowserHook(FolderBrowserHook hook);

// The shell's folder browser rooted at the computer folder (the drives), only
// file-system folders selectable, starting on `initial` when it is not empty.
// Returns the chosen path, or an empty string when the user cancels.
std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& initial);

// Stands in for the shell's execution of a verb on a file; returns whether the
// shell accepted it.
using ShellVerbHook = std::function<bool(const std::string& verb, const std::string& path)>;
void SetShellVerbHook(ShellVerbHook hook);

// ShellExecute with the verb, no parameters, no working folder, a normal window.
bool ShellExecuteVerb(HWND owner, const std::string& verb, const std::string& path);
// ShellExecuteEx with the verb "properties" and SEE_MASK_INVOKEIDLIST: the
// file's property sheet.
bool ShowPropertiesSheet(HWND owner, const std::string& path);

// The user's Documents folder with a trailing "\\"; empty when the shell
// names none.
std::string DocumentsFolder();

// The shell's small system image list (shared: never destroy it).
HIMAGELIST SystemSmallImageList();
// The system icon index of a file; 0 when the shell cannot tell.
int ShellIconIndex(const std::string& path);

}  // namespace win

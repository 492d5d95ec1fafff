/*
 * Wraps the shell's folder browser, verb execution, property sheet, icon lookups and Documents
 * folder, converting between the program's narrow paths and wide shell calls. The browser and both
 * verb functions first consult hooks kept in file-level state, so a set hook replaces the shell
 * entirely; the property sheet goes through the verb hook with the verb "properties".
 */
#include "win/shell.h"

#include <shlobj.h>
#include <shellapi.h>

#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace win {

namespace {

FolderBrowserHook g_browser_hook;
ShellVerbHook g_verb_hook;

// Once the dialog is initialized, selects the initial folder passed through lParam, but only when
// that string is not empty.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data) {
    const wchar_t* initial = reinterpret_cast<const wchar_t*>(data);
    if (*initial) ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

}  // namespace

void SetFolderBrowserHook(FolderBrowserHook hook) { g_browser_hook = std::move(hook); }
void SetShellVerbHook(ShellVerbHook hook) { g_verb_hook = std::move(hook); }

std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& initial) {
  if (g_browser_hook) return g_browser_hook(title, initial);
  std::string result;
  // A failed lookup leaves root null, which the dialog takes as no root; it is freed only when
  // set.
  LPITEMIDLIST root = nullptr;
  ::SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root);
  wchar_t display[MAX_PATH] = {};
  const std::wstring wide_title = TextToWide(title);
  const std::wstring wide_initial = os::PathToWide(initial);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = root;
  info.pszDisplayName = display;
  info.lpszTitle = wide_title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(wide_initial.c_str());
  if (LPITEMIDLIST chosen = ::SHBrowseForFolderW(&info)) {
    wchar_t path[MAX_PATH] = {};
    // A chosen folder with no file-system path leaves the result empty.
    if (::SHGetPathFromIDListW(chosen, path)) result = os::PathFromWide(path);
    ::CoTaskMemFree(chosen);
  }
  if (root) ::CoTaskMemFree(root);
  return result;
}

bool ShellExecuteVerb(HWND owner, const std::string& verb, const std::string& path) {
  if (g_verb_hook) return g_verb_hook(verb, path);
  HINSTANCE result = ::ShellExecuteW(owner, TextToWide(verb).c_str(), os::PathToWide(path).c_str(), nullptr,
                                     nullptr, SW_SHOWNORMAL);
  // ShellExecute signals success with a value above 32; lower values are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool ShowPropertiesSheet(HWND owner, const std::string& path) {
  if (g_verb_hook) return g_verb_hook("properties", path);
  const std::wstring file = os::PathToWide(path);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = owner;
  info.lpVerb = L"properties";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ::ShellExecuteExW(&info) != FALSE;
}

HIMAGELIST SystemSmallImageList() {
  SHFILEINFOW info{};
  // Asking SHGFI_SYSICONINDEX about any path returns the handle of the system image list itself.
  return reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

int ShellIconIndex(const std::string& path) {
  SHFILEINFOW info{};
  if (!::SHGetFileInfoW(os::PathToWide(path).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return 0;
  return info.iIcon;
}

std::string DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0])
    return {};
  std::string folder = os::PathFromWide(path);
  // Adds the separator only when missing: C:\Docs becomes C:\Docs\, while a path already ending in
  // one stays as it is.
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace win

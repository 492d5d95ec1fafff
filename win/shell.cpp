#include "win/shell.h"

#include <shlobj.h>
#include <shellapi.h>

namespace win {

namespace {

FolderBrowserHook g_browser_hook;
ShellVerbHook g_verb_hook;

int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data) {
    const char* initial = reinterpret_cast<const char*>(data);
    if (*initial) ::SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
  }
  return 0;
}

}  // namespace

void SetFolderBrowserHook(FolderBrowserHook hook) { g_browser_hook = std::move(hook); }
void SetShellVerbHook(ShellVerbHook hook) { g_verb_hook = std::move(hook); }

std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& initial) {
  if (g_browser_hook) return g_browser_hook(title, initial);
  std::string result;
  LPITEMIDLIST root = nullptr;
  ::SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root);
  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pidlRoot = root;
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(initial.c_str());
  if (LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info)) {
    char path[MAX_PATH] = {};
    if (::SHGetPathFromIDListA(chosen, path)) result = path;
    ::CoTaskMemFree(chosen);
  }
  if (root) ::CoTaskMemFree(root);
  return result;
}

bool ShellExecuteVerb(HWND owner, const std::string& verb, const std::string& path) {
  if (g_verb_hook) return g_verb_hook(verb, path);
  HINSTANCE result =
      ::ShellExecuteA(owner, verb.c_str(), path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool ShowPropertiesSheet(HWND owner, const std::string& path) {
  if (g_verb_hook) return g_verb_hook("properties", path);
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.hwnd = owner;
  info.lpVerb = "properties";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ::ShellExecuteExA(&info) != FALSE;
}

HIMAGELIST SystemSmallImageList() {
  SHFILEINFOA info{};
  return reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

int ShellIconIndex(const std::string& path) {
  SHFILEINFOA info{};
  if (!::SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
    return 0;
  return info.iIcon;
}

}  // namespace win

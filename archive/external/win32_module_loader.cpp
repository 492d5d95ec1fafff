// Loading the archive libraries on Windows. A library of our own choosing is
// taken from the program's folder first, then from the system's folder; the
// system's cabinet library only from the system's folder. The current folder
// is never searched: it is wherever the last archive was, and a module placed
// there must not be run.
#include <windows.h>

#include <string>

#include "archive/external/external_libraries.h"
#include "os/win32_long_path.h"

namespace archive {

namespace {

// The folders are taken in UTF-16 from the system and stay so: a program
// folder named in any letters is reached.
std::wstring ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH * 2];
  const UINT n = GetSystemDirectoryW(path, MAX_PATH * 2);
  if (n == 0 || n >= MAX_PATH * 2) return {};
  return std::wstring(path, n) + L"\\";
}

HMODULE LoadFrom(const std::wstring& folder, const std::string& name) {
  if (folder.empty()) return nullptr;
  const std::wstring path = folder + os::PathToWide(name);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  // Its own dependencies are looked for in its folder.
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* LoadModule(const std::string& name, bool system) {
  // No "cannot find the file" box from the system while we look.
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = system ? nullptr : LoadFrom(ProgramFolder(), name);
  if (!module) module = LoadFrom(SystemFolder(), name);
  SetErrorMode(old_mode);
  return reinterpret_cast<void*>(module);
}

}  // namespace

ModuleLoader PlatformModuleLoader() {
  return {LoadModule,
          [](void* module, const char* entry) -> void* {
            return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), entry));
          },
          [](void* module) { FreeLibrary(static_cast<HMODULE>(module)); }};
}

}  // namespace archive

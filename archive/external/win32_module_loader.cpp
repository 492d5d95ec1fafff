// Loading the archive libraries on Windows. A library of our own choosing is
// taken from the program's folder first, then from the system's folder; the
// system's cabinet library only from the system's folder. The current folder
// is never searched: it is wherever the last archive was, and a module placed
// there must not be run.
#include <windows.h>

#include <string>

#include "archive/external/external_libraries.h"

namespace archive {

namespace {

std::string ProgramFolder() {
  char path[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  std::string folder(path, n);
  const std::size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string SystemFolder() {
  char path[MAX_PATH * 2];
  const UINT n = GetSystemDirectoryA(path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  return std::string(path, n) + "\\";
}

HMODULE LoadFrom(const std::string& folder, const std::string& name) {
  if (folder.empty()) return nullptr;
  const std::string path = folder + name;
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  // Its own dependencies are looked for in its folder.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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

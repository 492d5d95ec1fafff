// The Windows side: the stand-in library is "unacev2.dll" beside this program,
// loaded by the programs' own loader.
#include <windows.h>

#include <stdexcept>

#include "ace_binding.h"

namespace ace_test {

namespace {

template <class Fn>
Fn Entry(const char* name) {
  HMODULE module = GetModuleHandleA(archive::kAceLibraryName);
  FARPROC address = module ? GetProcAddress(module, name) : nullptr;
  if (!address) throw std::runtime_error(std::string("the stand-in ACE library is not loaded: ") + name);
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
}

}  // namespace

archive::ModuleLoader StandInAceLoader() {
  archive::ModuleLoader platform = archive::PlatformModuleLoader();
  archive::ModuleLoader loader = platform;
  loader.load = [platform](const std::string& name, bool system) -> void* {
    return name == archive::kAceLibraryName ? platform.load(name, system) : nullptr;
  };
  return loader;
}

Log& BoundLog() { return *Entry<Log* (*)()>("AceTestLibraryLog")(); }
void ResetBoundLog() { Entry<void (*)()>("AceTestLibraryReset")(); }

}  // namespace ace_test

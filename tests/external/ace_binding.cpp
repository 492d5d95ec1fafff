// The native side: the stand-in library is linked into this program.
#ifndef _WIN32

#include "ace_binding.h"

#include <cstring>

namespace ace_test {

namespace {
// Only the address is used: load returns it as the module handle, and entry_point accepts no other
// handle.
int module_token;
}

// load ignores its flag and answers only kAceLibraryName. entry_point returns the five ACE
// functions linked into this program by name, and nullptr for any other name. release has nothing
// to free.
archive::ModuleLoader StandInAceLoader() {
  archive::ModuleLoader loader;
  loader.load = [](const std::string& name, bool) -> void* {
    return name == archive::kAceLibraryName ? &module_token : nullptr;
  };
  loader.entry_point = [](void* module, const char* entry) -> void* {
    if (module != &module_token) return nullptr;
    if (std::strcmp(entry, "ACEInitDll") == 0) return reinterpret_cast<void*>(&ACEInitDll);
    if (std::strcmp(entry, "ACEReadArchiveData") == 0) return reinterpret_cast<void*>(&ACEReadArchiveData);
    if (std::strcmp(entry, "ACEList") == 0) return reinterpret_cast<void*>(&ACEList);
    if (std::strcmp(entry, "ACETest") == 0) return reinterpret_cast<void*>(&ACETest);
    if (std::strcmp(entry, "ACEExtract") == 0) return reinterpret_cast<void*>(&ACEExtract);
    return nullptr;
  };
  loader.release = [](void*) {};
  return loader;
}

Log& BoundLog() { return *AceTestLibraryLog(); }
void ResetBoundLog() { AceTestLibraryReset(); }

}  // namespace ace_test

#endif

/*
 * Holds process-wide load state for the RAR, ACE and cabinet libraries. LoadExternalLibraries
 * loads each module through the given ModuleLoader and binds its entry points into the tables.
 * Each table is handed out only when all of its required entries are bound.
 * ReleaseExternalLibraries unloads the modules with the loader that loaded them and resets
 * everything, so loading can run again.
 */
#include "archive/external/external_libraries.h"

namespace archive {

namespace {

// The loader is kept so that release goes through the same functions that loaded the modules.
struct LoadedLibraries {
  ModuleLoader loader;
  bool loaded = false;
  void* rar_module = nullptr;
  void* ace_module = nullptr;
  void* cab_module = nullptr;
  RarLibrary rar{};
  AceLibrary ace{};
  CabLibrary cab{};
  bool rar_available = false, ace_available = false, cab_available = false;
};

LoadedLibraries& State() {
  static LoadedLibraries state;
  return state;
}

// Binds `entry` of `module` into `slot`; false when the module lacks it.
template <class Fn>
bool Bind(const ModuleLoader& loader, void* module, const char* entry, Fn& slot) {
  void* address = loader.entry_point(module, entry);
  // The slot is written even when the entry is missing, so it is left holding nullptr.
  slot = reinterpret_cast<Fn>(address);
  return address != nullptr;
}

void Release(const ModuleLoader& loader, void*& module) {
  // Skipped when there is no module or no release function; the module is cleared either way.
  if (module && loader.release) loader.release(module);
  module = nullptr;
}

}  // namespace

void LoadExternalLibraries(const std::function<void(const std::string& text)>& show_error,
                           const ModuleLoader& loader) {
  LoadedLibraries& s = State();
  // Set before anything loads, so a second call returns at once even if every library failed.
  if (s.loaded) return;
  s.loaded = true;
  s.loader = loader;

  s.rar_module = loader.load(kRarLibraryName, false);
  if (s.rar_module) {
    RarLibrary& r = s.rar;
    // The && chain stops at the first missing entry and leaves later slots unbound; the RAR module
    // stays loaded until release.
    s.rar_available = Bind(loader, s.rar_module, "RAROpenArchive", r.open_archive) &&
                      Bind(loader, s.rar_module, "RARCloseArchive", r.close_archive) &&
                      Bind(loader, s.rar_module, "RARReadHeader", r.read_header) &&
                      Bind(loader, s.rar_module, "RARProcessFile", r.process_file) &&
                      Bind(loader, s.rar_module, "RARSetCallback", r.set_callback);
#ifdef _WIN32
    // Both wide entry points or neither.
    if (!Bind(loader, s.rar_module, "RAROpenArchiveEx", r.open_archive_ex) ||
        !Bind(loader, s.rar_module, "RARProcessFileW", r.process_file_w)) {
      // The wide entries are optional, but if either one is missing both are cleared, so they are
      // only ever null together.
      r.open_archive_ex = nullptr;
      r.process_file_w = nullptr;
    }
#endif
  }

  s.ace_module = loader.load(kAceLibraryName, false);
  if (!s.ace_module) {
    // The reporter is called only when the module cannot be loaded, not when an entry point is
    // missing.
    if (show_error) show_error(kAceLoadErrorText);
  } else {
    AceLibrary& a = s.ace;
    s.ace_available = Bind(loader, s.ace_module, "ACEInitDll", a.init_dll) &&
                      Bind(loader, s.ace_module, "ACEReadArchiveData", a.read_archive_data) &&
                      Bind(loader, s.ace_module, "ACEList", a.list) &&
                      Bind(loader, s.ace_module, "ACETest", a.test) &&
                      Bind(loader, s.ace_module, "ACEExtract", a.extract);
    // Unlike RAR, an ACE module with a missing entry is unloaded at once.
    if (!s.ace_available) Release(loader, s.ace_module);
  }

  s.cab_module = loader.load(kCabLibraryName, true);
  if (s.cab_module) {
    CabLibrary& c = s.cab;
    s.cab_available = Bind(loader, s.cab_module, "FDICreate", c.create) &&
                      Bind(loader, s.cab_module, "FDIIsCabinet", c.is_cabinet) &&
                      Bind(loader, s.cab_module, "FDICopy", c.copy) &&
                      Bind(loader, s.cab_module, "FDIDestroy", c.destroy);
  }
}

void ReleaseExternalLibraries() {
  LoadedLibraries& s = State();
  if (!s.loaded) return;
  Release(s.loader, s.rar_module);
  Release(s.loader, s.ace_module);
  Release(s.loader, s.cab_module);
  // Resets `loaded` and the kept loader too, so the next Load starts from scratch.
  s = LoadedLibraries{};
}

// nullptr unless every required entry point of that library was bound.
const RarLibrary* RarLibraryEntries() { return State().rar_available ? &State().rar : nullptr; }
const AceLibrary* AceLibraryEntries() { return State().ace_available ? &State().ace : nullptr; }
const CabLibrary* CabLibraryEntries() { return State().cab_available ? &State().cab : nullptr; }

}  // namespace archive

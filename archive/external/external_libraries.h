// The three archive libraries read through other code: the RAR library
// "unrar3.dll", the ACE library "unacev2.dll" and the system's "cabinet.dll".
// Loaded once when a program starts and released when it ends; a library
// whose module or any entry point is missing is unavailable for the whole
// run, and the adapters then report their "not found" message.
#pragma once

#include <functional>
#include <string>

#include "archive/external/ace_library.h"
#include "archive/external/cab_library.h"
#include "archive/external/rar_library.h"

namespace archive {

constexpr const char* kRarLibraryName = "unrar3.dll";
constexpr const char* kAceLibraryName = "unacev2.dll";
constexpr const char* kCabLibraryName = "cabinet.dll";
// The text for a caller that reports a missing ACE library at load time; the
// programs pass no reporter (nothing modal at start about an optional library).
constexpr const char* kAceLoadErrorText = "Error loading unacev2.dll...";

// How modules are found and bound; the platform's by default, a table of
// functions in tests.
struct ModuleLoader {
  // The module of `name`, or nullptr. `system` libraries come from the
  // system's folder only; the others from the program's folder first.
  std::function<void*(const std::string& name, bool system)> load;
  std::function<void*(void* module, const char* entry)> entry_point;
  std::function<void(void* module)> release;
};
ModuleLoader PlatformModuleLoader();

// Loads all three (once; a second call does nothing until they are
// released). `show_error` shows the start-up box of a missing ACE library;
// without it nothing is shown.
void LoadExternalLibraries(const std::function<void(const std::string& text)>& show_error = {},
                           const ModuleLoader& loader = PlatformModuleLoader());
void ReleaseExternalLibraries();

// Keeps the libraries for the life of a program's main function.
class ExternalLibrariesScope {
 public:
  explicit ExternalLibrariesScope(const std::function<void(const std::string& text)>& show_error = {}) {
    LoadExternalLibraries(show_error);
  }
  ~ExternalLibrariesScope() { ReleaseExternalLibraries(); }
  ExternalLibrariesScope(const ExternalLibrariesScope&) = delete;
  ExternalLibrariesScope& operator=(const ExternalLibrariesScope&) = delete;
};

// The bound entry points, or nullptr when the library is unavailable.
const RarLibrary* RarLibraryEntries();
const AceLibrary* AceLibraryEntries();
const CabLibrary* CabLibraryEntries();

}  // namespace archive

// The archive libraries are Windows modules: on other systems none loads, so
// every adapter takes its "not found" path.
#include "archive/external/external_libraries.h"

namespace archive {

ModuleLoader PlatformModuleLoader() {
  return {[](const std::string&, bool) -> void* { return nullptr; },
          [](void*, const char*) -> void* { return nullptr; }, [](void*) {}};
}

}  // namespace archive

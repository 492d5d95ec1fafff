// The rules for loading the ACE library at start-up, through a loader of our
// own: a missing module shows the box once, a module without one of the five
// entry points is released without a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/external/external_libraries.h"

namespace {

struct FakeModules {
  bool ace_present = true;
  std::string missing_entry;        // the ACE entry point the module lacks
  std::vector<std::string> loaded;  // names asked for
  int ace_released = 0;
  int token = 0;

  archive::ModuleLoader Loader() {
    archive::ModuleLoader loader;
    loader.load = [this](const std::string& name, bool) -> void* {
      loaded.push_back(name);
      return name == archive::kAceLibraryName && ace_present ? &token : nullptr;
    };
    loader.entry_point = [this](void* module, const char* entry) -> void* {
      return module == &token && entry != missing_entry ? &token : nullptr;
    };
    loader.release = [this](void* module) { ace_released += module == &token ? 1 : 0; };
    return loader;
  }
};

TEST(AceLoading, StartUpRules) {
  struct Case {
    const char* what;
    bool present;
    const char* missing_entry;
    bool available;
    int boxes;
    int released_at_load;
  };
  const Case cases[] = {
      {"module missing", false, "", false, 1, 0},
      {"ACEInitDll missing", true, "ACEInitDll", false, 0, 1},
      {"ACEReadArchiveData missing", true, "ACEReadArchiveData", false, 0, 1},
      {"ACEList missing", true, "ACEList", false, 0, 1},
      {"ACETest missing", true, "ACETest", false, 0, 1},
      {"ACEExtract missing", true, "ACEExtract", false, 0, 1},
      {"all five there", true, "", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive::ReleaseExternalLibraries();
    FakeModules modules;
    modules.ace_present = c.present;
    modules.missing_entry = c.missing_entry;
    std::vector<std::string> boxes;
    const auto show = [&](const std::string& text) { boxes.push_back(text); };

    archive::LoadExternalLibraries(show, modules.Loader());
    // Loading happens once: a second call changes nothing and shows nothing.
    archive::LoadExternalLibraries(show, modules.Loader());

    EXPECT_EQ(archive::AceLibraryEntries() != nullptr, c.available);
    EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
    for (const std::string& text : boxes) EXPECT_EQ(text, "Error loading unacev2.dll...");
    EXPECT_EQ(modules.ace_released, c.released_at_load);
    EXPECT_EQ(std::count(modules.loaded.begin(), modules.loaded.end(), archive::kAceLibraryName), 1);
    archive::ReleaseExternalLibraries();
    // An available library is released when the program ends.
    EXPECT_EQ(modules.ace_released, c.released_at_load + (c.available ? 1 : 0));
    EXPECT_EQ(archive::AceLibraryEntries(), nullptr);
  }
}

}  // namespace

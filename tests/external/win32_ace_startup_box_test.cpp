// The start-up box of a missing ACE library, shown by the programs' own
// error box (answered through the message-box hook), and no box when the
// library is found beside the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/external/external_libraries.h"
#include "win/message_box.h"

namespace {

struct Box {
  std::string text;
  UINT flags;
};

TEST(AceStartUpBox, MissingLibraryShowsTheErrorBoxOnce) {
  std::vector<Box> boxes;
  win::SetMessageBoxHook([&](const std::string& text, const std::string&, UINT flags) {
    boxes.push_back({text, flags});
    return IDOK;
  });
  archive::ReleaseExternalLibraries();
  const archive::ModuleLoader platform = archive::PlatformModuleLoader();
  archive::ModuleLoader without_ace = platform;
  without_ace.load = [platform](const std::string& name, bool system) -> void* {
    return name == archive::kAceLibraryName ? nullptr : platform.load(name, system);
  };

  archive::LoadExternalLibraries(win::ShowErrorMessage, without_ace);
  archive::LoadExternalLibraries(win::ShowErrorMessage, without_ace);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error loading unacev2.dll...");
  EXPECT_EQ(boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(archive::AceLibraryEntries(), nullptr);
  archive::ReleaseExternalLibraries();

  // The stand-in "unacev2.dll" beside this program is found by the real loader.
  boxes.clear();
  archive::LoadExternalLibraries(win::ShowErrorMessage);
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(archive::AceLibraryEntries(), nullptr);
  archive::ReleaseExternalLibraries();
  win::SetMessageBoxHook({});
}

}  // namespace

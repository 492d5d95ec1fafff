// A folder of the run's own: MakeNewFolder makes a new one, never takes an
// existing folder, file or link of the name, and cuts a name the marks would
// make too long.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/path.h"
#include "tests/os/links.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(NewFolder, MakesANewFolderPastEverythingThereAlready) {
  TempDir scratch;
  const std::string parent = os::WithTrailingSeparator(scratch.Join(""));
  const std::string outside = scratch.Join("outside");
  ASSERT_TRUE(os::MakeDirs(outside));
  // "a": a folder, "a$": a file, "a$$": a link to a folder (where links can
  // be made): each is passed by.
  ASSERT_TRUE(os::MakeDirs(parent + "a"));
  scratch.Write("a$", "x");
  std::string why;
  const bool linked = MakeLink(outside, parent + "a$$", true, why);
  const std::string made = os::MakeNewFolder(parent, "a");
  EXPECT_EQ(made, parent + (linked ? "a$$$" : "a$$")) << why;
  EXPECT_TRUE(os::IsDirectory(made));
  EXPECT_FALSE(os::IsLink(made));
  if (linked) RemoveLink(parent + "a$$");
  // Made by this call: the same name again gives the next one.
  EXPECT_EQ(os::MakeNewFolder(parent, "b"), parent + "b");
  EXPECT_EQ(os::MakeNewFolder(parent, "b"), parent + "b$");
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(::stat((parent + "b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A dangling link is something there too.
  ASSERT_TRUE(MakeLink(parent + "nowhere", parent + "c", true, why)) << why;
  EXPECT_EQ(os::MakeNewFolder(parent, "c"), parent + "c$");
  EXPECT_FALSE(os::PathExists(parent + "nowhere"));
#endif
  // No parent to make it in.
  EXPECT_EQ(os::MakeNewFolder(parent + "missing" + os::kPathSeparator, "d"), "");
}

TEST(NewFolder, ALongNameIsCutNeverInsideALetter) {
  TempDir scratch;
  const std::string parent = os::WithTrailingSeparator(scratch.Join(""));
  if (parent.size() + os::kNewFolderNameMax + 2 > os::kLongestFolderPath)
    GTEST_SKIP() << "no room for such a name below " << parent;
  // 255 bytes: with a "$" mark it would pass what a name may be.
  const std::string longest(255, 'n');
  const std::string made = os::MakeNewFolder(parent, longest);
  EXPECT_EQ(made, parent + std::string(os::kNewFolderNameMax, 'n'));
  EXPECT_EQ(os::MakeNewFolder(parent, longest), made + "$");
#ifndef _WIN32
  // Two-byte UTF-8 letters across the cut: the letter is left out whole.
  std::string cyrillic = "x";
  while (cyrillic.size() < 255) cyrillic += "ж";
  const std::string cut = os::MakeNewFolder(parent, cyrillic);
  EXPECT_EQ(os::NameOf(cut), cyrillic.substr(0, os::kNewFolderNameMax - 1));
#endif
}

}  // namespace

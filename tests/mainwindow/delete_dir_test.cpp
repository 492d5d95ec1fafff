// DeleteDir: a temporary tree goes; nothing outside the temporary folder is
// touched, not through "..", not through a link inside the tree, not when the
// folder given is itself a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/host_path.h"
#include "../support/temp_dir.h"
#include "mainwindow/delete_dir.h"
#include "os/fs_write.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

struct Scene {
  TempDir temp;     // stands for the system temporary folder
  TempDir outside;  // the user's files
  std::string victim, victim_dir;
  Scene() {
    victim = outside.Write("keep.txt", "user data");
    victim_dir = outside.Join("keepdir");
    outside.Write("keepdir/inner.txt", "more user data");
  }
};

TEST(DeleteDir, RemovesTheWholeTreeInsideTheTemporaryFolder) {
  Scene s;
  s.temp.Write("a.zip~/x.txt", "1");
  const std::string ro = s.temp.Write("a.zip~/sub/b.zip~/y.txt", "2");
  os::SetAttributes(ro, os::kAttrReadOnly);
  EXPECT_TRUE(DeleteDir(s.temp.Join("a.zip~"), host_path::ToNarrow(s.temp.Path())));
  EXPECT_FALSE(fs::exists(s.temp.Path() / "a.zip~"));
  EXPECT_TRUE(fs::exists(s.temp.Path()));
}

TEST(DeleteDir, RefusesEverythingOutsideTheTemporaryFolder) {
  Scene s;
  const std::string temp = host_path::ToNarrow(s.temp.Path());
  for (const std::string& folder :
       {host_path::ToNarrow(s.outside.Path()), s.victim_dir, temp, temp + "/..",
        host_path::ToNarrow(s.temp.Path() / ".." / s.outside.Path().filename() / "keepdir"), std::string()}) {
    EXPECT_FALSE(DeleteDir(folder, temp)) << folder;
  }
  EXPECT_TRUE(fs::exists(host_path::FromNarrow(s.victim)));
  EXPECT_TRUE(fs::exists(host_path::FromNarrow(s.victim_dir) / "inner.txt"));
  EXPECT_TRUE(fs::exists(s.temp.Path()));
}

TEST(DeleteDir, NeverFollowsALinkOutOfTheTree) {
  Scene s;
  s.temp.Write("v.zip~/own.txt", "x");
  std::error_code ec;
  fs::create_directory_symlink(s.victim_dir, s.temp.Path() / "v.zip~" / "dirlink", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  fs::create_symlink(s.victim, s.temp.Path() / "v.zip~" / "filelink.txt", ec);
  // The folder given is itself a link leading out: refused.
  fs::create_directory_symlink(s.victim_dir, s.temp.Path() / "top.zip~", ec);
  EXPECT_FALSE(DeleteDir(s.temp.Join("top.zip~"), host_path::ToNarrow(s.temp.Path())));

  EXPECT_TRUE(DeleteDir(s.temp.Join("v.zip~"), host_path::ToNarrow(s.temp.Path())));
  EXPECT_FALSE(fs::exists(fs::symlink_status(s.temp.Path() / "v.zip~")));
  EXPECT_TRUE(fs::exists(host_path::FromNarrow(s.victim)));
  EXPECT_TRUE(fs::exists(host_path::FromNarrow(s.victim_dir) / "inner.txt"));
}

}  // namespace
}  // namespace mainwindow

// Trees handed over to be deleted behind a stopped run's end.
#include "engine/deferred_deletion.h"

#include <gtest/gtest.h>

#include "os/fs_write.h"
#include "tests/walker/walker_support.h"

namespace {

using Names = std::vector<std::string>;

// Trees inside the confining folder go, each with what it holds, and the
// destructor waits for them; nothing is reported.
TEST(DeferredDeletion, DeletesEveryTreeHandedOverAndWaitsForThemOnDestruction) {
  walker_test::ScratchTree tree;
  std::vector<std::string> folders;
  for (const char* name : {"one", "two", "three"}) {
    tree.Write(std::string(name) + "/a.txt", std::string(1 << 20, 'a'));
    tree.Write(std::string(name) + "/sub/b.txt", "b");
    folders.push_back(tree.Path(name));
  }
  {
    engine::DeferredDeletion deletion;
    deletion.Add(tree.Root(), folders[0]);
    deletion.Wait();
    EXPECT_FALSE(os::PathExists(folders[0]));
    EXPECT_TRUE(os::PathExists(folders[1]));
    deletion.Add(tree.Root(), folders[1]);
    deletion.Add(tree.Root(), folders[2]);
    EXPECT_EQ(deletion.TakeUndeleted(), Names{});
  }
  EXPECT_FALSE(os::PathExists(folders[1]));
  EXPECT_FALSE(os::PathExists(folders[2]));
}

// A folder outside the confining folder is left alone and reported once.
TEST(DeferredDeletion, AFolderOutsideItsRootIsLeftAndReportedOnce) {
  walker_test::ScratchTree tree;
  tree.Write("root/x.txt", "x");
  tree.Write("outside/keep.txt", "keep");
  engine::DeferredDeletion deletion;
  deletion.Add(tree.Path("root"), tree.Path("outside"));
  deletion.Wait();
  EXPECT_TRUE(os::PathExists(tree.Path("outside/keep.txt")));
  EXPECT_EQ(deletion.TakeUndeleted(), Names{tree.Path("outside")});
  EXPECT_EQ(deletion.TakeUndeleted(), Names{});
}

}  // namespace

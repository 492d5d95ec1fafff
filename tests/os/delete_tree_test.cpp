// The confined tree deletion: everything below the folder goes, nothing
// outside the confining folder is touched, links are removed and never
// followed.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <system_error>
#include <vector>

#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/temp_folder.h"
#include "tests/os/links.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const char* text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// scratch/root plays the temporary folder; scratch/outside holds what must
// survive.
class DeleteTree : public ::testing::Test {
 protected:
  TempDir scratch;
  fs::path root = scratch.Path() / "root";
  fs::path outside = scratch.Path() / "outside";

  void SetUp() override {
    fs::create_directories(root);
    WriteFile(outside / "keep.txt");
    WriteFile(outside / "inner" / "keep2.txt");
  }
  void ExpectOutsideIntact() {
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "inner" / "keep2.txt"));
  }
  // A link at `at` to `target`; false (with the reason printed) when the
  // platform refuses to make one.
  bool Link(const fs::path& target, const fs::path& at, bool folder) {
    std::string why;
    const bool made = MakeLink(target.string(), at.string(), folder, why);
    if (!made) ADD_FAILURE() << "cannot make a link at " << at.string() << ": " << why;
    if (made) links_.push_back(at.string());
    return made;
  }
  // The links go before the scratch folder is removed, so that its removal
  // never walks through one.
  void TearDown() override {
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) RemoveLink(*it);
  }

 private:
  std::vector<std::string> links_;
};

TEST_F(DeleteTree, DeletesTheWholeTreeWithReadOnlyFilesAndFolders) {
  const fs::path tree = root / "arc.zip$";
  WriteFile(tree / "a.txt");
  WriteFile(tree / "sub" / "deep" / "b.txt");
  WriteFile(tree / "sub" / "ro.txt");
  ASSERT_TRUE(os::SetAttributes((tree / "sub" / "ro.txt").string(), os::kAttrReadOnly | os::kAttrHidden));
  ASSERT_TRUE(os::SetAttributes((tree / "sub" / "deep").string(), os::kAttrReadOnly | os::kAttrDirectory));
  const os::TreeDeletion d = os::DeleteTreeWithin(root.string(), tree.string());
  EXPECT_FALSE(d.Refused);
  EXPECT_TRUE(d.Undeleted.empty());
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(root));
}

// Told to stop, the deletion stops at once where it is: it asks after every
// entry, lists nothing of what it left, and leaves the folder itself.
TEST_F(DeleteTree, StopsWhereItIsWhenToldTo) {
  const fs::path tree = root / "arc.zip$";
  for (int i = 0; i < 40; ++i) WriteFile(tree / ("f" + std::to_string(i) + ".txt"));
  WriteFile(tree / "sub" / "deep" / "b.txt");
  int asked = 0;
  const os::TreeDeletion d = os::DeleteTreeWithin(root.string(), tree.string(), [&] { return ++asked <= 10; });
  EXPECT_TRUE(d.Interrupted);
  EXPECT_FALSE(d.Refused);
  EXPECT_TRUE(d.Undeleted.empty());
  EXPECT_EQ(asked, 11);
  ASSERT_TRUE(fs::exists(tree));
  std::size_t left = 0;
  for (const auto& e : fs::recursive_directory_iterator(tree)) left += e.is_regular_file() ? 1 : 0;
  EXPECT_GE(left, 31u);  // 41 files, at most 10 of them gone
  EXPECT_LE(left, 40u);

  // Asked and never told to stop, it goes through; every entry is asked about.
  asked = 0;
  const os::TreeDeletion whole = os::DeleteTreeWithin(root.string(), tree.string(), [&] { return ++asked > 0; });
  EXPECT_FALSE(whole.Interrupted);
  EXPECT_TRUE(whole.Undeleted.empty());
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_GE(asked, static_cast<int>(left));
}

TEST_F(DeleteTree, LinksInsideAreRemovedNotFollowed) {
  const fs::path tree = root / "arc.zip$";
  WriteFile(tree / "a.txt");
  WriteFile(tree / "sub" / "b.txt");
  ASSERT_TRUE(Link(outside, tree / "to_folder", true));
  ASSERT_TRUE(Link(outside / "keep.txt", tree / "sub" / "to_file", false));
  ASSERT_TRUE(Link(outside / "inner", tree / "sub" / "to_inner", true));
  const os::TreeDeletion d = os::DeleteTreeWithin(root.string(), tree.string());
  EXPECT_FALSE(d.Refused);
  ExpectOutsideIntact();
#ifdef _WIN32
  // Wine can neither make nor remove such links itself (it removes what a
  // file link points to), so they may stay: then only they are left, in the
  // folders listed as undeleted.
  EXPECT_FALSE(fs::exists(tree / "a.txt"));
  EXPECT_FALSE(fs::exists(tree / "sub" / "b.txt"));
  if (!d.Undeleted.empty()) {
    EXPECT_EQ(d.Undeleted, (std::vector<std::string>{(tree / "sub").string(), tree.string()}));
  } else {
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  }
#else
  EXPECT_TRUE(d.Undeleted.empty());
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
#endif
}

// Another process renames a folder of the tree away while it is being
// deleted and puts a link to a victim folder (holding files of the same
// names) in its place: nothing of the victim may go, wherever in the walk
// the swap falls.
TEST_F(DeleteTree, AFolderSwappedForALinkMidwayLeadsNowhere) {
  for (const int swap_at : {1, 2, 3, 6, 11}) {
    SCOPED_TRACE("swapped when asked for the " + std::to_string(swap_at) + "th time");
    const std::string tag = std::to_string(swap_at);
    const fs::path tree = root / ("arc" + tag + ".zip$"), d = tree / "d", victim = outside / ("victim" + tag);
    for (const fs::path& base : {d, victim}) {
      for (int i = 0; i < 8; ++i) WriteFile(base / ("f" + std::to_string(i) + ".txt"));
      WriteFile(base / "sub" / "g.txt");
    }
    int asked = 0;
    bool swapped = false;
    const os::TreeDeletion deletion = os::DeleteTreeWithin(root.string(), tree.string(), [&] {
      if (++asked == swap_at) {
        std::error_code ec;
        fs::rename(d, tree / "d_moved", ec);
        swapped = !ec && Link(victim, d, true);
      }
      return true;
    });
    ASSERT_TRUE(swapped);
    EXPECT_FALSE(deletion.Refused);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(fs::exists(victim / ("f" + std::to_string(i) + ".txt"))) << i;
    EXPECT_TRUE(fs::exists(victim / "sub" / "g.txt"));
    ExpectOutsideIntact();
  }
}

#ifndef _WIN32
// The same swap by a thread racing the deletion, many times over: the thread
// waits until the deletion has removed something from the folder (its
// modification time moves) and swaps it then.
TEST_F(DeleteTree, AFolderSwappedByARacingThreadLeadsNowhere) {
  constexpr int kFiles = 200;
  const fs::path victim = outside / "victim";
  for (int i = 0; i < kFiles; ++i) WriteFile(victim / ("f" + std::to_string(i)));
  int landed = 0;
  for (int round = 0; round < 20; ++round) {
    const fs::path tree = root / ("arc" + std::to_string(round)), d = tree / "d";
    for (int i = 0; i < kFiles; ++i) WriteFile(d / ("f" + std::to_string(i)));
    struct stat before;
    ASSERT_EQ(::stat(d.c_str(), &before), 0);
    std::atomic<bool> finished{false};
    bool swapped = false;
    std::thread racer([&] {
      struct stat now;
      while (!finished.load()) {
        if (::stat(d.c_str(), &now) == 0 && (now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                                             now.st_mtim.tv_nsec != before.st_mtim.tv_nsec)) {
          swapped = ::rename(d.c_str(), (tree / "d_moved").c_str()) == 0 &&
                    ::symlink(victim.c_str(), d.c_str()) == 0;
          return;
        }
      }
    });
    os::DeleteTreeWithin(root.string(), tree.string());
    finished = true;
    racer.join();
    if (swapped) {
      ++landed;
      ::unlink(d.c_str());
    }
    std::size_t victim_files = 0;
    for (const auto& e : fs::directory_iterator(victim)) victim_files += e.is_regular_file() ? 1 : 0;
    ASSERT_EQ(victim_files, static_cast<std::size_t>(kFiles)) << "round " << round;
  }
  RecordProperty("swaps_during_the_deletion", landed);
}

// A tree deeper than the handles a process may hold goes all the same: the
// walk holds a few folder handles at a time, whatever the depth.
TEST_F(DeleteTree, ATreeDeeperThanTheHandleLimitGoesWhole) {
  const fs::path tree = root / "deep";
  fs::path at = tree;
  for (int i = 0; i < 300; ++i) at /= "d";
  WriteFile(at / "last.txt");
  rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  rlimit low = old_limit;
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  const os::TreeDeletion d = os::DeleteTreeWithin(root.string(), tree.string());
  ::setrlimit(RLIMIT_NOFILE, &old_limit);
  EXPECT_TRUE(d.Undeleted.empty());
  EXPECT_FALSE(fs::exists(tree));
}
#endif

TEST_F(DeleteTree, RefusesWhatDoesNotLieStrictlyBelowTheRoot) {
  WriteFile(root / "sub" / "x.txt");
  ASSERT_TRUE(Link(outside, root / "escape", true));
  struct Case {
    const char* what;
    fs::path folder;
  };
  const Case cases[] = {
      {"the root itself", root},
      {"the root with a trailing separator", fs::path(root.string() + "/")},
      {"a folder outside", outside},
      {"dot-dot out of the root", root / "sub" / ".." / ".." / "outside"},
      {"a link in the root leading out", root / "escape"},
      {"a path through that link", root / "escape" / "inner"},
      {"a folder that does not exist", root / "missing"},
      {"a file", root / "sub" / "x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(os::DeleteTreeWithin(root.string(), c.folder.string()).Refused);
    ExpectOutsideIntact();
  }
  EXPECT_TRUE(fs::exists(root / "sub" / "x.txt"));
  EXPECT_TRUE(os::IsLinkEntry((root / "escape").string()));
}

TEST_F(DeleteTree, ARootReachedThroughALinkStillConfines) {
  // The root named through a link resolves to the same place.
  ASSERT_TRUE(Link(root, scratch.Path() / "root_link", true));
  const fs::path tree = root / "t";
  WriteFile(tree / "a.txt");
  EXPECT_FALSE(os::DeleteTreeWithin((scratch.Path() / "root_link").string(), tree.string()).Refused);
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(os::DeleteTreeWithin((scratch.Path() / "root_link").string(), outside.string()).Refused);
  ExpectOutsideIntact();
}

TEST_F(DeleteTree, TempTreeDeletionKeepsToTheTemporaryFolder) {
  // The scratch folder lies below the temporary folder; the temporary
  // folder itself and its parent do not.
  const fs::path tree = scratch.Path() / "unpacked$";
  WriteFile(tree / "a.txt");
  EXPECT_FALSE(os::DeleteTempTree(tree.string()).Refused);
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(os::DeleteTempTree(os::TempFolder()).Refused);
  EXPECT_TRUE(os::DeleteTempTree(os::TempFolder() + "..").Refused);
}

}  // namespace

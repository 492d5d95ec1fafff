// The confined tree deletion: everything below the folder goes, nothing
// outside the confining folder is touched, links are removed and never
// followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/temp_folder.h"
#include "tests/os/links.h"
#include "tests/support/temp_dir.h"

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

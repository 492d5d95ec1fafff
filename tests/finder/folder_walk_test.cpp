// The walk: order, recursion, the RECYCLED rule, stopping, unreadable folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/host_path.h"
#include <fstream>
#include <map>
#include <vector>

#include "finder/folder_walk.h"
#include "os/path.h"

namespace {

// Matches the separator that ScanFolder puts between a folder and its entries, so the expected
// paths line up.
const std::string kSep(1, os::kPathSeparator);

// A folder tree in memory: folder path -> its entries in listing order.
class FakeTreeHost : public finder::WalkHost {
 public:
  // Keys end in a separator, and OpenFolder finds only an exact key; the tests pass both "R" and
  // "R" plus a separator and expect the same key to be found.
  std::map<std::string, std::vector<finder::FolderEntry>> tree;
  std::vector<std::string> examined;
  int pumps = 0;
  // Set the stop flag when this file is examined.
  std::string stop_at;
  bool stopped = false;

  bool IsStopped() override { return stopped; }
  void ProcessMessages() override { ++pumps; }
  // Stopping takes effect only through IsStopped, so the walk sees it at its next check and not
  // inside this call.
  void ExamineFile(const std::string& path) override {
    examined.push_back(path);
    if (path == stop_at) stopped = true;
  }
  std::unique_ptr<finder::FolderEnumeration> OpenFolder(const std::string& folder) override {
    auto it = tree.find(folder);
    // A folder with no key opens as nullptr, which stands for a folder that is listed but cannot
    // be read.
    if (it == tree.end()) return nullptr;
    // Hands out a copy of the entries in map order, and returns false once they are used up.
    struct List : finder::FolderEnumeration {
      std::vector<finder::FolderEntry> entries;
      size_t next = 0;
      bool Next(finder::FolderEntry& e) override {
        if (next >= entries.size()) return false;
        e = entries[next++];
        return true;
      }
    };
    auto list = std::make_unique<List>();
    list->entries = it->second;
    return list;
  }
};

// Fields in order: name, whether it is a folder, and whether it has the system attribute.
finder::FolderEntry File(const char* name) { return {name, false, false}; }
finder::FolderEntry Folder(const char* name, bool system = false) { return {name, true, system}; }

FakeTreeHost MakeTree() {
  FakeTreeHost host;
  std::string r = "R" + kSep;
  host.tree[r] = {Folder("."), Folder(".."), File("a.zip"), Folder("sub"),
                  Folder("RECYCLED", true), Folder("RECYCLED"), Folder("Recycled", true),
                  File("z.txt")};
  host.tree[r + "sub" + kSep] = {File("inner.arj"), Folder("deeper")};
  host.tree[r + "sub" + kSep + "deeper" + kSep] = {File("deep.lzh")};
  host.tree[r + "RECYCLED" + kSep] = {File("plain-recycled.zip")};
  host.tree[r + "Recycled" + kSep] = {File("other-case.zip")};
  // "unreadable" is listed but cannot be opened: it has no entry in the map.
  host.tree[r].insert(host.tree[r].begin() + 3, Folder("unreadable"));
  return host;
}

// "." and ".." are not entered, "unreadable" gives nothing and the walk goes on, and only the
// RECYCLED folder with the system attribute in that exact case is passed over.
TEST(ScanFolder, DepthFirstInListingOrderSkippingTheSystemRecycledFolder) {
  FakeTreeHost host = MakeTree();
  finder::ScanFolder(host, "R", true);
  std::string r = "R" + kSep;
  std::vector<std::string> expected = {
      r + "a.zip",
      r + "sub" + kSep + "inner.arj",
      r + "sub" + kSep + "deeper" + kSep + "deep.lzh",
      r + "RECYCLED" + kSep + "plain-recycled.zip",  // no system attribute: entered
      r + "Recycled" + kSep + "other-case.zip",      // other capitals: entered
      r + "z.txt",
  };
  EXPECT_EQ(host.examined, expected);
}

TEST(ScanFolder, WithoutRecursionOnlyTheFolderItself) {
  FakeTreeHost host = MakeTree();
  finder::ScanFolder(host, "R" + kSep, false);
  std::string r = "R" + kSep;
  EXPECT_EQ(host.examined, (std::vector<std::string>{r + "a.zip", r + "z.txt"}));
}

// Once inner.arj sets the flag, neither "deeper" nor the root's later entries are examined.
TEST(ScanFolder, StopActsAtTheNextEntryEverywhere) {
  FakeTreeHost host = MakeTree();
  std::string r = "R" + kSep;
  host.stop_at = r + "sub" + kSep + "inner.arj";
  finder::ScanFolder(host, "R", true);
  EXPECT_EQ(host.examined, (std::vector<std::string>{r + "a.zip", host.stop_at}));
}

TEST(ScanFolder, PumpsBeforeEveryEntryAndAfterEveryFile) {
  FakeTreeHost host;
  std::string r = "R" + kSep;
  host.tree[r] = {File("1"), File("2"), Folder("."), File("3")};
  finder::ScanFolder(host, "R", false);
  EXPECT_EQ(host.examined.size(), 3u);
  // There is one pump before each of the four entries, "." included, and one after each of the
  // three files.
  EXPECT_EQ(host.pumps, 4 + 3);
}

TEST(ScanFolder, StoppedOrEmptyFolderDoesNothing) {
  FakeTreeHost host = MakeTree();
  // An empty folder name examines nothing; the second call is already stopped before its first
  // entry.
  finder::ScanFolder(host, "", true);
  host.stopped = true;
  finder::ScanFolder(host, "R", true);
  EXPECT_TRUE(host.examined.empty());
}

// The platform's own listing on a real folder, counting every file whatever its name.
class RealFolderHost : public finder::WalkHost {
 public:
  std::vector<std::string> examined;
  bool IsStopped() override { return false; }
  void ProcessMessages() override {}
  void ExamineFile(const std::string& path) override { examined.push_back(path); }
};

TEST(ScanFolder, ListsARealFolderTree) {
  namespace fs = std::filesystem;
  // The random seed goes into the folder name, so runs that happen at the same time use different
  // folders.
  fs::path root = host_path::TempBelow("finder-walk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "a" / "b");
  // A name with an archive extension, one without an extension and a hidden dot name are all
  // counted, because this host examines every file.
  for (auto p : {root / "x.zip", root / "a" / "noext", root / "a" / "b" / ".hidden"})
    std::ofstream(p) << "x";
  RealFolderHost host;
  finder::ScanFolder(host, host_path::ToNarrow(root), true);
  EXPECT_EQ(host.examined.size(), 3u);
#ifndef _WIN32
  // A folder that cannot be listed is passed over; the rest goes on.
  fs::create_directories(root / "locked");
  std::ofstream(root / "locked" / "secret.zip") << "x";
  fs::permissions(root / "locked", fs::perms::none);
  // Opening the file for writing succeeds despite no permissions only when they are bypassed, and
  // then the count cannot be checked.
  std::ofstream probe((root / "locked" / "secret.zip").string());
  bool is_root = probe.is_open();  // permissions do not stop the superuser
  probe.close();
  RealFolderHost again;
  finder::ScanFolder(again, host_path::ToNarrow(root), true);
  if (!is_root) {
    EXPECT_EQ(again.examined.size(), 3u);
  }
  // Permissions are restored so that remove_all can delete the locked folder.
  fs::permissions(root / "locked", fs::perms::owner_all);
#endif
  fs::remove_all(root);
}

}  // namespace

// What extraction must never do to the files around the target folder and to
// the user's own files: follow a link planted in the folder, write through a
// hard or symbolic link at a target, overwrite the archive it reads, or lose
// an existing file to an entry that then fails. Driven through TUnZip; the
// run is shared by every reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/messages.h"
#include "archive/zip/un_zip.h"
#include "os/fs_write.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/file_links.h"

using namespace archive;
using namespace archive_test;

namespace {

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class TargetSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = dir_ / "out/";
    outside_ = dir_ / "outside/";
    os::MakeDirs(out_);
    os::MakeDirs(outside_);
  }
  // Extracts `items` (as a ZIP in the scratch folder) into out/.
  int Extract(const std::vector<ZipItem>& items, TOverwriteMode mode = omOverwrite) {
    WriteFile(dir_ / "a.zip", BuildZip(items));
    TUnZip zip;
    zip.SetArchiveFile(dir_ / "a.zip");
    zip.FileSpec = {"*.*"};
    zip.SetExtractDir(out_);
    zip.CreateStoredDirs = true;
    zip.OverwriteMode = mode;
    zip.OnError = [this](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
      ids_.push_back(id);
    };
    return zip.Extract();
  }
  ScratchDir dir_;
  std::string out_, outside_;
  std::vector<int> ids_;
};

}  // namespace

TEST_F(TargetSafety, FolderLinkInTheTargetFolderIsNotFollowed) {
  if (!test_links::MakeSymlink(outside_.substr(0, outside_.size() - 1), out_ + "sub", true))
    GTEST_SKIP() << "this host cannot make folder links";
  for (TOverwriteMode mode : {omOverwrite, omSkip}) {
    SCOPED_TRACE(mode == omSkip ? "skip existing" : "overwrite");
    ids_.clear();
    const int count = Extract({{"sub/x.txt", "escaped"}, {"sub/deeper/y.txt", "escaped"},
                               {"sub/made/", ""}, {"here.txt", "kept"}},
                              mode);
    EXPECT_EQ(ListFiles(outside_), std::vector<std::string>{});
    EXPECT_FALSE(os::IsDirectory(outside_ + "made"));
    EXPECT_EQ(count, 1);  // only here.txt
    EXPECT_EQ(ReadFile(out_ + "here.txt"), "kept");
    EXPECT_TRUE(Has(ids_, msgOpenError));
    os::DeleteFileAt(out_ + "here.txt");
  }
}

TEST_F(TargetSafety, HardLinkAtATargetIsReplacedNotWrittenThrough) {
  WriteFile(outside_ + "twin.txt", "the twin outside");
  if (!test_links::MakeHardLink(outside_ + "twin.txt", out_ + "one.txt"))
    GTEST_SKIP() << "this host cannot make hard links";
  EXPECT_EQ(Extract({{"one.txt", "new one", 8}}), 1);
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "new one");
  EXPECT_EQ(ReadFile(outside_ + "twin.txt"), "the twin outside");
}

TEST_F(TargetSafety, SymlinkToAReadOnlyFileIsReplacedAndItsTargetLeftAlone) {
  WriteFile(outside_ + "ro.txt", "read-only outside");
  os::SetAttributes(outside_ + "ro.txt", os::kAttrReadOnly);
  if (!test_links::MakeSymlink(outside_ + "ro.txt", out_ + "one.txt", false))
    GTEST_SKIP() << "this host cannot make file links";
  EXPECT_EQ(Extract({{"one.txt", "new one"}}), 1);
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "new one");
  EXPECT_FALSE(os::IsLink(out_ + "one.txt"));
  EXPECT_EQ(ReadFile(outside_ + "ro.txt"), "read-only outside");
  EXPECT_NE(os::GetAttributes(outside_ + "ro.txt") & os::kAttrReadOnly, 0u);
  os::SetAttributes(outside_ + "ro.txt", 0);
}

// self.zip holds an entry "self.zip" and is extracted into its own folder
// (an empty ExtractDir means the archive's folder).
TEST_F(TargetSafety, TheArchiveBeingReadIsNeverATarget) {
  const std::string archive = dir_ / "self.zip";
  WriteFile(archive, BuildZip({{"self.zip", std::string(200, 'x')}, {"two.txt", "two"}}));
  const std::string before = ReadFile(archive);
  TUnZip zip;
  zip.SetArchiveFile(archive);
  zip.FileSpec = {"*.*"};
  zip.OnError = [this](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
    ids_.push_back(id);
  };
  EXPECT_EQ(zip.Extract(), 1);
  EXPECT_EQ(ReadFile(archive), before);
  EXPECT_EQ(ReadFile(dir_ / "two.txt"), "two");
  EXPECT_EQ(ids_, std::vector<int>{msgSameInputOutput});
  EXPECT_STREQ(MessageText(msgSameInputOutput), "Same input and output file-names");

  // Also under another name: a hard link to the archive in the target folder.
  if (test_links::MakeHardLink(archive, out_ + "self.zip")) {
    zip.SetExtractDir(out_);
    ids_.clear();
    zip.Extract();
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_TRUE(Has(ids_, msgSameInputOutput));
  }
}

// An existing file stays as it was until its replacement has passed its
// check; with no file there, a failed entry keeps what was written.
TEST_F(TargetSafety, AFailedEntryNeverCostsTheExistingFile) {
  std::string whole = BuildZip({{"one.txt", std::string(5000, 'n')}});
  ZipOptions local_only;
  local_only.central = false;
  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {
      {"bad CRC", BuildZip({{"one.txt", std::string(5000, 'n'), 8, 0, 0x20, 0x54E84A26, 0, true}})},
      {"cut data", whole.substr(0, 1000)},
      {"cut deflate", BuildZip({{"one.txt", std::string(5000, 'n') + "tail", 8}}, local_only).substr(0, 45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(out_ + "one.txt", "old contents");
    WriteFile(dir_ / "a.zip", c.archive);
    TUnZip zip;
    zip.SetArchiveFile(dir_ / "a.zip");
    zip.FileSpec = {"*.*"};
    zip.SetExtractDir(out_);
    zip.Extract();
    EXPECT_EQ(zip.CompletedCount(), 0);
    EXPECT_EQ(ReadFile(out_ + "one.txt"), "old contents");
    EXPECT_EQ(ListFiles(out_), std::vector<std::string>{"one.txt"});  // nothing left beside it

    os::DeleteFileAt(out_ + "one.txt");
    zip.Extract();
    EXPECT_TRUE(Exists(out_ + "one.txt"));  // the partial output of a new file stays
    os::DeleteFileAt(out_ + "one.txt");
  }
  // A good entry replaces the file and counts as completed.
  WriteFile(out_ + "one.txt", "old contents");
  WriteFile(dir_ / "a.zip", whole);
  TUnZip zip;
  zip.SetArchiveFile(dir_ / "a.zip");
  zip.FileSpec = {"*.*"};
  zip.SetExtractDir(out_);
  EXPECT_EQ(zip.Extract(), 1);
  EXPECT_EQ(zip.CompletedCount(), 1);
  EXPECT_EQ(ReadFile(out_ + "one.txt"), std::string(5000, 'n'));
}

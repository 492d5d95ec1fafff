// The extraction run shared by every reader, driven through TUnZip.
#include <gtest/gtest.h>

#include <stdexcept>

#include "archive/messages.h"
#include "archive/zip/un_zip.h"
#include "os/fs_write.h"
#include "tests/archive/archive_test_util.h"

using namespace archive;
using namespace archive_test;

namespace {

// Each test gets a fresh scratch folder holding a.zip with three members, one of them under sub/,
// so folder handling is exercised. Every member is selected, the target is out/, and OnError
// records each reported message id with its extended text.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "a.zip", BuildZip({{"one.txt", "new one", 8}, {"two.txt", "new two"}, {"sub/three.txt", "3"}}));
    // The trailing separator lets tests build target paths as out_ + member name.
    out_ = dir_ / "out/";
    zip_.SetArchiveFile(dir_ / "a.zip");
    zip_.FileSpec = {"*.*"};
    zip_.SetExtractDir(out_);
    // The handler keeps only the id and the extended text, in call order, so tests can compare
    // whole sequences with ==.
    zip_.OnError = [this](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int id) {
      ids_.push_back(id);
      ext_.push_back(ext);
    };
  }
  ScratchDir dir_;
  std::string out_;
  TUnZip zip_;
  std::vector<int> ids_;
  std::vector<std::string> ext_;
};

}  // namespace

TEST_F(RunTest, OverwriteModes) {
  WriteFile(out_ + "one.txt", "old");
  // The default mode is omOverwrite, so the stale one.txt is replaced and all three members count.
  EXPECT_EQ(zip_.Extract(), 3);  // omOverwrite replaces
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "new one");

  WriteFile(out_ + "one.txt", "old");
  os::DeleteFileAt(out_ + "two.txt");
  zip_.OverwriteMode = omSkip;
  // The first run left one.txt and sub/three.txt on disk. Under omSkip they stay as they are and
  // do not count, so only the deleted two.txt is written: 1.
  EXPECT_EQ(zip_.Extract(), 1);  // existing files are kept and not counted; two.txt is new
  EXPECT_EQ(ReadFile(out_ + "two.txt"), "new two");
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "old");
}

// With ConfirmOverwrites set and no OnFileExists handler, the run reports the missing event once.
// It keeps the existing two.txt and writes the other two, giving 2, and leaves OverwriteMode at
// omOverwrite.
TEST_F(RunTest, ConfirmOverwritesWithoutHandlerSkipsExistingTargets) {
  WriteFile(out_ + "two.txt", "old");
  zip_.ConfirmOverwrites = true;
  zip_.OverwriteMode = omSkip;  // set back to omOverwrite by the run
  EXPECT_EQ(zip_.Extract(), 2);
  EXPECT_EQ(ReadFile(out_ + "two.txt"), "old");
  EXPECT_EQ(zip_.OverwriteMode, omOverwrite);
  EXPECT_EQ(ids_, std::vector<int>{msgEventNotAssigned});
  EXPECT_EQ(ext_, std::vector<std::string>{"OnFileExists"});
}

TEST_F(RunTest, OnFileExistsRenamesOrSkips) {
  WriteFile(out_ + "one.txt", "old");
  zip_.ConfirmOverwrites = true;
  // The handler writes the new target name. The existing one.txt is left alone, and the renamed
  // copy still counts, so the result stays 3.
  zip_.OnFileExists = [&](TArcCommon&, const std::string& name, std::string& new_name, TOverwriteMode&) {
    new_name = name + ".new";
  };
  EXPECT_EQ(zip_.Extract(), 3);
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "old");
  EXPECT_EQ(ReadFile(out_ + "one.txt.new"), "new one");
  // After the first run every target exists. This handler skips each one, so only the deleted
  // two.txt is written.
  zip_.OnFileExists = [&](TArcCommon&, const std::string&, std::string&, TOverwriteMode& m) { m = omSkip; };
  os::DeleteFileAt(out_ + "two.txt");
  EXPECT_EQ(zip_.Extract(), 1);  // only two.txt, the one target that did not exist
}

TEST_F(RunTest, ReadOnlyTargetIsReplacedWhenConfirmed) {
  WriteFile(out_ + "one.txt", "old");
  os::SetAttributes(out_ + "one.txt", os::kAttrReadOnly);
  zip_.ConfirmOverwrites = true;
  // An empty handler keeps the name and the mode. The read-only target is still replaced.
  zip_.OnFileExists = [](TArcCommon&, const std::string&, std::string&, TOverwriteMode&) {};
  EXPECT_EQ(zip_.Extract(), 3);
  EXPECT_EQ(ReadFile(out_ + "one.txt"), "new one");
}

TEST_F(RunTest, OnBeginSeesTargetAndCountAndCanRefuse) {
  std::vector<std::pair<std::string, int>> seen;
  // count is the number of files already extracted. two.txt is refused, so three.txt sees 1, not
  // 2: one.txt 0, two.txt 1, three.txt 1.
  zip_.OnBegin = [&](TArcCommon&, const std::string& target, int count, bool& extract) {
    seen.push_back({target, count});
    extract = target.find("two") == std::string::npos;
  };
  EXPECT_EQ(zip_.Extract(), 2);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(out_ + "one.txt", 0));
  EXPECT_EQ(seen[2], std::make_pair(dir_ / "out/sub/three.txt", 1));
  EXPECT_FALSE(Exists(out_ + "two.txt"));
}

TEST_F(RunTest, EventsProgressAndCancel) {
  std::string log;
  int last_file = -1, last_arc = -1;
  zip_.OnActivate = [&](TArcCommon&) { log += "A"; };
  zip_.OnDeactivate = [&](TArcCommon&) { log += "D"; };
  zip_.OnElapsedTime = [&](TArcCommon&, float t) { log += t >= 0 ? "E" : "?"; };
  zip_.OnProgress = [&](TArcCommon&, std::uint8_t f, std::uint8_t a) {
    last_file = f;
    last_arc = a;
  };
  EXPECT_EQ(zip_.Extract(), 3);
  // Elapsed time is reported once, between activation and deactivation.
  EXPECT_EQ(log, "AED");
  EXPECT_EQ(last_file, 100);
  EXPECT_EQ(last_arc, 100);

  zip_.OnBegin = [&](TArcCommon& s, const std::string&, int count, bool&) {
    // Cancelling on the second member stops the run after one file, and the cancel is reported
    // through OnError as msgUserCanceled.
    if (count == 1) s.SetCancelled(true);
  };
  EXPECT_EQ(zip_.Extract(), 1);
  EXPECT_NE(std::find(ids_.begin(), ids_.end(), msgUserCanceled), ids_.end());
}

TEST_F(RunTest, NeverThrowsToTheCaller) {
  zip_.OnBegin = [](TArcCommon&, const std::string&, int count, bool&) {
    // The exception is caught inside Extract, which returns the count reached before it.
    if (count == 1) throw std::runtime_error("handler failed");
  };
  int count = -1;
  EXPECT_NO_THROW(count = zip_.Extract());
  EXPECT_EQ(count, 1);
}

TEST_F(RunTest, MissingArchiveAndExtractDirRules) {
  TUnZip none;
  std::vector<int> ids;
  none.OnError = [&](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
    ids.push_back(id);
  };
  none.SetArchiveFile(dir_ / "missing.zip");
  none.FileSpec = {"*.*"};
  EXPECT_EQ(none.ArcType(), atNA);
  EXPECT_EQ(none.Extract(), 0);
  EXPECT_EQ(ids, std::vector<int>{msgFileNotFound});

  TUnZip z;
  z.SetExtractDir("x/y");
  // The setter turns '/' into the platform separator and appends a trailing one.
  EXPECT_EQ(z.ExtractDir(), std::string("x") + os::kPathSeparator + "y" + os::kPathSeparator);
  // An empty ExtractDir means the archive's folder.
  zip_.SetExtractDir("");
  // With an empty ExtractDir, members land beside a.zip, so sub/three.txt ends up under dir_.
  EXPECT_EQ(zip_.Extract(), 3);
  EXPECT_EQ(ReadFile(dir_ / "sub/three.txt"), "3");
}

TEST_F(RunTest, FileSpecSelectsAndEmptySpecSelectsNothing) {
  // A mask without a folder is applied to the file name in every folder.
  zip_.FileSpec = {"t*.txt"};
  EXPECT_EQ(zip_.Extract(), 2);  // two.txt and sub/three.txt
  zip_.FileSpec.clear();
  EXPECT_EQ(zip_.Extract(), 0);
  // A mask with a folder part matches that exact folder even with RecurseDirs off; the backslash
  // matches the member stored with '/'.
  zip_.FileSpec = {"sub\\three.txt"};
  zip_.RecurseDirs = false;
  EXPECT_EQ(zip_.Extract(), 1);
}

// For a zip the flag has no effect: line endings come out unchanged, and the run clears the flag.
TEST_F(RunTest, AsciiTranslationIsOnlyForGzip) {
  WriteFile(dir_ / "lf.zip", BuildZip({{"lf.txt", "a\nb\n"}}));
  zip_.SetArchiveFile(dir_ / "lf.zip");
  zip_.AsciiTranslation = true;
  EXPECT_EQ(zip_.Extract(), 1);
  EXPECT_EQ(ReadFile(out_ + "lf.txt"), "a\nb\n");
  EXPECT_FALSE(zip_.AsciiTranslation);
}

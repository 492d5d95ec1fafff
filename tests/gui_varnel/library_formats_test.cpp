// The window finds and extracts entries of the formats read through other
// libraries: RAR through the test build of the RAR library beside this
// program (samples of another archiver, skipped when either is missing) and
// cabinets through the system's cabinet library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/external/external_libraries.h"
#include "finder/form1.h"
#include "varnel_harness.h"

namespace {

using namespace varnel_test;

class LibraryFormatsTest : public ::testing::Test {
 protected:
  LibraryFormatsTest() : scratch_("libraries"), form_(scratch_.Path() + "Varnel.ini") {
    scratch_.MakeFolder("tree");
    tree_ = scratch_.Path() + "tree\\";
  }
  // As the program does at its start.
  void SetUp() override { archive::LoadExternalLibraries(); }
  void TearDown() override { archive::ReleaseExternalLibraries(); }

  // Extracts the one row of `entry` in `archive` found by `mask` into a
  // folder of its own and returns that folder; `message` is the first box.
  std::string ExtractRow(const std::string& mask, const std::string& entry, const std::string& archive,
                         const std::string& message) {
    const std::string out = ExtractOneRow(form_, shell_, scratch_, tree_, mask, entry, archive);
    EXPECT_FALSE(shell_.answers.messages.empty());
    if (!shell_.answers.messages.empty()) {
      EXPECT_EQ(shell_.answers.messages[0], W(message.c_str())) << archive;
    }
    return out;
  }

  ScratchFolder scratch_;
  finder::TForm1 form_;
  HookedShell shell_;
  std::string tree_;
};

TEST_F(LibraryFormatsTest, RarEntriesOfEveryLayoutAreFoundAndExtracted) {
  const std::string jpg = ReadFile(SharedFixturePath("originals/test.jpg"));
  if (jpg.empty()) GTEST_SKIP() << "the shared sample archives are not here";
  if (!archive::RarLibraryEntries())
    GTEST_SKIP() << "unrar3.dll is not beside the test program: RAR extraction in the window not tested";
  scratch_.CopyFixture(SharedFixturePath("rar/Rar4.rar"), "tree\\old.rar");
  scratch_.CopyFixture(SharedFixturePath("rar/Rar5.rar"), "tree\\new.rar");
  EXPECT_TRUE(ReadFile(ExtractRow("*.jpg", "jpg\\test.jpg", "old.rar", "Извлечено файлов: 1") + "test.jpg") == jpg);
  EXPECT_TRUE(ReadFile(ExtractRow("*.jpg", "jpg\\test.jpg", "new.rar", "Извлечено файлов: 1") + "test.jpg") == jpg);
  // The Cyrillic name is found by its letters.
  EXPECT_EQ(ReadFile(ExtractRow(W("тест*"), P("тест.txt"), "new.rar", "Извлечено файлов: 1") + P("тест.txt")).size(),
            15498u);
}

TEST_F(LibraryFormatsTest, CabinetEntriesAreFoundAndExtracted) {
  ASSERT_NE(archive::CabLibraryEntries(), nullptr) << "Wine and Windows have cabinet.dll";
  scratch_.CopyFixture(FixturePath("cab\\files.cab"), "tree\\setup.cab");
  const std::string binary = ReadFile(FixturePath("src\\docs\\binary.bin"));
  ASSERT_FALSE(binary.empty());
  EXPECT_TRUE(ReadFile(ExtractRow("*.bin", "docs\\binary.bin", "setup.cab", "Извлечено файлов: 1") + "binary.bin") ==
              binary);
  // Stored as UTF-8, found and written by its Cyrillic letters.
  EXPECT_EQ(ReadFile(ExtractRow(W("т*"), P("тест.txt"), "setup.cab", "Извлечено файлов: 1") + P("тест.txt")),
            std::string("тест\n"));  // the file holds UTF-8
}

TEST_F(LibraryFormatsTest, WithoutTheRarLibraryTheRowsStayAndNothingIsExtracted) {
  if (ReadFile(SharedFixturePath("rar/Rar4.rar")).empty()) GTEST_SKIP() << "the shared sample archives are not here";
  archive::ReleaseExternalLibraries();
  archive::ModuleLoader none{[](const std::string&, bool) -> void* { return nullptr; },
                             [](void*, const char*) -> void* { return nullptr; }, [](void*) {}};
  archive::LoadExternalLibraries({}, none);
  scratch_.CopyFixture(SharedFixturePath("rar/Rar4.rar"), "tree\\old.rar");
  const std::string out = ExtractRow("*.jpg", "jpg\\test.jpg", "old.rar", "Извлечено файлов: 0");
  EXPECT_FALSE(FileExists(out + "test.jpg"));
}

}  // namespace

// Extraction of found entries: the count rule, the extractor table, writing
// into one folder without the stored folders, replacing and keeping files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "finder/extraction.h"
#include "os/fs_write.h"
#include "tests/support/host_path.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::string path = std::string(LORVEX_TEST_DATA) + "/finder/" + name;
  for (char& c : path)
    if (c == '/') c = os::kPathSeparator;
  return path;
}

std::string Sep() { return std::string(1, os::kPathSeparator); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = host_path::TempBelow("finder-extract-" +
                                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    folder_ = host_path::ToNarrow(dir_) + Sep();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string folder_;
};

TEST(ExtractRows, CountsRowsThatWroteAFileAndStopsAtAnUnsupportedArchive) {
  struct Case {
    std::vector<int> results;
    int count;
    int calls;
    bool unsupported;
  };
  const Case cases[] = {
      {{1, 1, -1, 1}, 2, 3, true},   // ZIP, ARJ, then a gzip-compressed TAR
      {{0, 0}, 0, 2, false},         // nothing written: not counted, no message
      {{3, 1}, 2, 2, false},         // several files from one row count once
      {{-1, 1}, 0, 1, true},
      {{}, 0, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<finder::SelectedRow> rows;
    for (size_t i = 0; i < c.results.size(); ++i)
      rows.push_back({"arc" + std::to_string(i), "name" + std::to_string(i)});
    int calls = 0;
    auto outcome = finder::ExtractRows(rows, "out", [&](const std::string& a, const std::string& n,
                                                        const std::string& f) {
      EXPECT_EQ(a, rows[calls].archive);
      EXPECT_EQ(n, rows[calls].name);
      EXPECT_EQ(f, "out");
      return c.results[calls++];
    });
    EXPECT_EQ(outcome.count, c.count);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(!outcome.unsupported_archive.empty(), c.unsupported);
    if (c.unsupported) {
      EXPECT_EQ(outcome.unsupported_archive, rows[c.calls - 1].archive);
    }
  }
}

TEST(FinderExtractors, RefuseTheTypesWithoutAnExtractorAndTheSelfExtractingAceAndJar) {
  using namespace archive;
  for (TArcType t : {atNA, atUnsupported, atFileOpenErr, atUnknown, atAceExe, atHA, atJarExe,
                     atMsGZ, atPak, atPakExe, atTarGZip})
    EXPECT_EQ(finder::CreateFinderExtractor(t), nullptr) << ArcTypeName(t);
  for (TArcType t : {atZip, atZipExe, atZipMV, atJar})
    EXPECT_NE(finder::CreateFinderExtractor(t), nullptr) << ArcTypeName(t);
}

TEST_F(ExtractionTest, WritesTheEntryWithoutItsStoredFolderByteForByte) {
  std::string nested = "docs" + Sep() + "readme.txt";
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), nested, folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "docs readme, the nested one\n");
  EXPECT_FALSE(fs::exists(dir_ / "docs"));
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "big.bin", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "big.bin"), std::string(1234567, '\0'));
}

TEST_F(ExtractionTest, ReplacesAFileOfTheSameName) {
  std::ofstream(folder_ + "NOEXT") << "an older file that is longer than the entry";
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "NOEXT", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "NOEXT"), "no extension\n");
  // Two rows of the same name from different archives: the second replaces the first.
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "readme.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "top readme\n");
  EXPECT_EQ(finder::ExtractEntry(Fixture("other.zip"), "readme.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "another readme\n");
  // One name twice in one archive: the first is written, the second finds it
  // there and is skipped; the row counts once.
  EXPECT_EQ(finder::ExtractEntry(Fixture("dup.zip"), "same.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "same.txt"), "one");
  for (auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

TEST_F(ExtractionTest, AnEntryThatIsGoneWritesNothingAndKeepsTheUsersFile) {
  std::ofstream(folder_ + "gone.txt") << "keep me";
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "gone.txt", folder_), 0);
  EXPECT_EQ(ReadFile(folder_ + "gone.txt"), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A damaged entry (its data fails the CRC, or the archive ends inside it)
// does not count, and the file of that name that was there stays as it was.
TEST_F(ExtractionTest, AFailedEntryDoesNotCountAndKeepsTheUsersFile) {
  const std::string zip = ReadFile(Fixture("finder.zip"));
  const std::size_t data = zip.find("top readme\n");
  ASSERT_NE(data, std::string::npos);
  std::string bad_crc = zip;
  bad_crc[data] = 'T';
  struct Case {
    const char* what;
    std::string archive;
  } cases[] = {{"bad CRC", bad_crc}, {"cut inside the data", zip.substr(0, data + 5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir_ / "in");
    const std::string archive = host_path::ToNarrow(dir_ / "in" / "damaged.zip");
    std::ofstream(archive, std::ios::binary) << c.archive;
    std::ofstream(folder_ + "readme.txt") << "keep me";
    EXPECT_EQ(finder::ExtractEntry(archive, "readme.txt", folder_), 0);
    EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "keep me");
    for (auto& e : fs::directory_iterator(dir_))
      EXPECT_TRUE(e.path().filename() == "readme.txt" || e.path().filename() == "in") << e.path();
  }
}

TEST_F(ExtractionTest, AnEncipheredEntryWithoutPasswordWritesNothing) {
  std::ofstream(folder_ + "readme.txt") << "keep me";
  EXPECT_EQ(finder::ExtractEntry(Fixture("secret.zip"), "readme.txt", folder_), 0);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "keep me");
}

TEST_F(ExtractionTest, ArchivesWithoutAnExtractorGiveMinusOne) {
  EXPECT_EQ(finder::ExtractEntry(Fixture("notarchive.txt"), "x", folder_), -1);
  EXPECT_EQ(finder::ExtractEntry(Fixture("no-such-archive.zip"), "x", folder_), -1);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ExtractionTest, ATruncatedArchiveGivesTheWholeEntryAndNothingBeyondTheCut) {
  // truncated.zip keeps the first local header and its stored data, no more.
  EXPECT_EQ(finder::ExtractEntry(Fixture("truncated.zip"), "NOEXT", folder_), 0);
  EXPECT_FALSE(fs::exists(dir_ / "NOEXT"));
  EXPECT_EQ(finder::ExtractEntry(Fixture("truncated.zip"), "readme.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "top readme\n");
}

}  // namespace

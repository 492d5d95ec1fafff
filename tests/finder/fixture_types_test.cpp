// Every listable kind among the reader fixtures, end to end through the
// finder: each entry found by "*.*" is extracted on its own into a folder and
// compared byte for byte with the file the archive was made from.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/host_path.h"
#include <fstream>
#include <sstream>

#include "finder/archive_rows.h"
#include "finder/extraction.h"
#include "os/fs_write.h"

namespace {

namespace fs = std::filesystem;

// Turns both slash kinds into the platform separator, so fixture paths written with either one
// resolve on every platform.
std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/' || c == '\\') c = os::kPathSeparator;
  return path;
}

// Fixture paths are relative to the LORVEX_TEST_DATA root.
std::string Fixture(const std::string& relative) {
  return Native(std::string(LORVEX_TEST_DATA) + "/" + relative);
}

// Reads in binary so bytes compare exactly; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(host_path::FromNarrow(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Keeps every row and never reports a stop, so each archive is listed to its end.
class Rows : public finder::RowSink {
 public:
  std::vector<finder::FoundRow> rows;
  void AddRow(const finder::FoundRow& row) override { rows.push_back(row); }
  bool IsStopped() override { return false; }
  void ProcessMessages() override {}
};

TEST(FinderOnEveryKind, ExtractsEachFoundEntryByteForByte) {
  struct Case {
    const char* archive;
    const char* sources;   // the folder the archive was made from
    // The row count that the mask "*.*" is expected to give for this archive.
    size_t entries;
  };
  const Case cases[] = {
      {"arj/m0.arj", "src", 3},           {"arj/m1.arj", "src", 3},
      {"arj/m4.arj", "src", 3},           {"arj/folder.arj", "src", 2},
      {"lha/h0_lh5.lzh", "src", 3},       {"lha/h1_lh6.lzh", "src", 2},
      {"lha/h2_lh7.lzh", "src", 3},       {"lha/stored.lzh", "src", 2},
      {"tar/ustar.tar", "src", 2},        {"tar/gnu.tar", "src", 2},
      {"zip/deflated.zip", "zip/src", 6}, {"zip/stored.zip", "zip/src", 6},
  };
  // Cleared first, so files left by an earlier run cannot be mistaken for this run's output.
  fs::path scratch = host_path::TempBelow("finder-every-kind");
  fs::remove_all(scratch);
  // Each row extracts into its own numbered folder, so two entries with one base name from
  // different stored folders do not overwrite each other.
  int folder_number = 0;
  for (const Case& c : cases) {
    std::string archive = Fixture(c.archive);
    // A missing fixture fails the test but does not stop the other cases.
    if (!fs::exists(archive)) {
      ADD_FAILURE() << "fixture missing: " << archive;
      continue;
    }
    Rows found;
    finder::TryArchiveRows(archive, "*.*", found);
    EXPECT_EQ(found.rows.size(), c.entries) << c.archive;
    for (const finder::FoundRow& row : found.rows) {
      fs::path folder_path = scratch / std::to_string(folder_number++);
      fs::create_directories(folder_path);
      std::string folder = host_path::ToNarrow(folder_path);
      folder += os::kPathSeparator;
      EXPECT_EQ(finder::ExtractEntry(row.archive, row.name, folder), 1)
          << c.archive << " " << row.name;
      // Extraction drops the stored folders, so the written file is looked up by base name, while
      // the source is read by the full stored name under the sources folder.
      std::string base = finder::ArchiveFileName(row.name);
      std::string expected = ReadAll(Fixture(std::string(c.sources) + "/" + row.name));
      EXPECT_EQ(ReadAll(folder + base), expected) << c.archive << " " << row.name;
      // A '-' in the size text would mean a negative size.
      EXPECT_EQ(row.size_text.find('-'), std::string::npos) << c.archive << " " << row.name;
    }
  }
  fs::remove_all(scratch);
}

}  // namespace

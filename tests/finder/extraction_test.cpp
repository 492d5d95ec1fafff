// Extraction of found entries: the count rule, the extractor table, writing
// into one folder without the stored folders, replacing and keeping files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "finder/archive_rows.h"
#include "finder/extraction.h"
#include "os/fs_write.h"
#include "tests/support/host_path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::string path = std::string(LORVEX_TEST_DATA) + "/finder/" + name;
  for (char& c : path)
    if (c == '/') c = os::kPathSeparator;
  return path;
}

// A name as the rows carry it: UTF-8 on every platform.
std::string Shown(const char* utf8) { return utf8; }

std::string Sep() { return std::string(1, os::kPathSeparator); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(host_path::FromNarrow(path), std::ios::binary);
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

TEST(ExtractRows, CountsRowsThatWroteAFileListsTheOthersAndStopsAtAnUnsupportedArchive) {
  struct Case {
    std::vector<int> results;
    int count;
    int calls;
    bool unsupported;
    std::vector<int> failed;  // indexes of the rows listed as failed
  };
  const Case cases[] = {
      {{1, 1, -1, 1}, 2, 3, true, {}},   // ZIP, ARJ, then a gzip-compressed TAR
      {{0, 1, 0}, 1, 3, false, {0, 2}},  // nothing written: not counted, listed
      {{0, -1, 0}, 0, 2, true, {0}},     // rows after the unsupported one are not tried
      {{1, 1}, 2, 2, false, {}},
      {{}, 0, 0, false, {}},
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
      const int result = c.results[calls++];
      // A failed row may leave a file that failed its check.
      return finder::EntryResult{result, result == 0 ? "kept" + n : ""};
    });
    EXPECT_EQ(outcome.count, c.count);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(!outcome.unsupported_archive.empty(), c.unsupported);
    if (c.unsupported) {
      EXPECT_EQ(outcome.unsupported_archive, rows[c.calls - 1].archive);
    }
    ASSERT_EQ(outcome.failed.size(), c.failed.size());
    for (size_t i = 0; i < c.failed.size(); ++i) {
      EXPECT_EQ(outcome.failed[i].row.name, rows[c.failed[i]].name);
      EXPECT_EQ(outcome.failed[i].row.archive, rows[c.failed[i]].archive);
      EXPECT_EQ(outcome.failed[i].kept_file, "kept" + rows[c.failed[i]].name);
    }
  }
}

TEST(FailedRowsMessage, NamesEachRowItsArchiveAndAFileKeptAfterAFailedCheck) {
  auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
  EXPECT_EQ(finder::FailedRowsMessage({}), "");
  std::vector<finder::FailedRow> failed = {
      {{"C:\\a\\secret.zip", "readme.txt"}, ""},
      {{"C:\\a\\cut.zip", "long.txt"}, "D:\\out\\long.txt"},
  };
  // The message names files: it is in path form.
  EXPECT_EQ(finder::FailedRowsMessage(failed),
            text::PathFromText(w("Не извлечено файлов: 2\n"
              "readme.txt — C:\\a\\secret.zip\n"
              "long.txt — C:\\a\\cut.zip (ошибка CRC, файл оставлен: D:\\out\\long.txt)")));
  // A long list names the first twenty rows and counts the rest.
  std::vector<finder::FailedRow> many(23, {{"a.zip", "x"}, ""});
  const std::string text = finder::FailedRowsMessage(many);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), text::PathFromText(w("...и еще файлов: 3")));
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
  std::ofstream(host_path::FromNarrow(folder_ + "NOEXT")) << "an older file that is longer than the entry";
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "NOEXT", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "NOEXT"), "no extension\n");
  // Two rows of the same name from different archives: the second replaces the first.
  EXPECT_EQ(finder::ExtractEntry(Fixture("finder.zip"), "readme.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "top readme\n");
  EXPECT_EQ(finder::ExtractEntry(Fixture("other.zip"), "readme.txt", folder_), 1);
  EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "another readme\n");
  for (auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

class RowCollector : public finder::RowSink {
 public:
  std::vector<finder::FoundRow> rows;
  void AddRow(const finder::FoundRow& row) override { rows.push_back(row); }
  bool IsStopped() override { return false; }
  void ProcessMessages() override {}
};

// Every row of an archive, extracted on its own, writes the entry the row
// shows: a file of the row's size. The fixtures hold one file name in two
// folders (the nested one first) and names stored twice (a TAR appended to
// with `tar -rf`, a ZIP written twice under one name): the name as a mask
// passes several entries, and the row's own entry is the one stored under
// exactly that name, of several the last (whose size and date the rows show).
TEST_F(ExtractionTest, EachRowWritesTheEntryItShows) {
  struct Case {
    const char* archive;
    std::vector<std::string> contents;  // what each row writes, in row order
  } cases[] = {
      {"nested_first.zip", {"docs readme, the nested one\n", "top readme\n"}},
      {"twice.tar", {"the second abc, longer\n", "the second abc, longer\n", "other\n"}},
      {"dup.zip", {"two!!", "two!!"}},
      {"finder.zip", {"top readme\n", "docs readme, the nested one\n", "no extension\n",
                      std::string(1234567, '\0'), ""}},
      // Names as UTF-8 without the flag, OEM bytes, and the Unicode Path
      // field: the row's caption is the name the extraction finds.
      {"utf8_names.zip", {"utf-8 name\n", "oem name\n"}},
      {"unicode_path.zip", {"plan\n", "renamed\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    RowCollector sink;
    finder::TryArchiveRows(Fixture(c.archive), "*.*", sink);
    ASSERT_EQ(sink.rows.size(), c.contents.size());
    if (std::string(c.archive) == "utf8_names.zip") {
      EXPECT_EQ(sink.rows[0].name, Shown("тест.txt"));
      EXPECT_EQ(sink.rows[1].name, Shown("список.txt"));
    }
    if (std::string(c.archive) == "unicode_path.zip") {
      EXPECT_EQ(sink.rows[0].name, Shown("план – итог.txt"));
      EXPECT_EQ(sink.rows[1].name, Shown("другое.txt"));
    }
    for (size_t i = 0; i < sink.rows.size(); ++i) {
      const finder::FoundRow& row = sink.rows[i];
      SCOPED_TRACE(row.name);
      const std::string file = folder_ + finder::ArchiveFileName(row.name);
      fs::remove(host_path::FromNarrow(file));
      EXPECT_EQ(finder::ExtractEntry(row.archive, row.name, folder_), 1);
      const std::string written = ReadFile(file);
      EXPECT_EQ(written, c.contents[i]);
      std::string size = row.size_text;
      size.erase(std::remove(size.begin(), size.end(), ' '), size.end());
      EXPECT_EQ(size, std::to_string(written.size()));
    }
  }
  // Nothing else was written: one entry per call.
  for (auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

// An archive cut inside an entry: the entry fails its check, the row does not
// count, and what was written of it stays and is named.
TEST_F(ExtractionTest, AnEntryCutShortIsKeptAndNamed) {
  finder::EntryResult result = finder::ExtractFoundEntry(Fixture("cut.zip"), "long.txt", folder_);
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.kept_file, folder_ + "long.txt");
  const std::string kept = ReadFile(folder_ + "long.txt");
  EXPECT_EQ(kept.size(), 1000u);
  EXPECT_EQ(kept.substr(0, 15), "0000 long line\n");
  // The entry before the cut is whole.
  result = finder::ExtractFoundEntry(Fixture("cut.zip"), "first.txt", folder_);
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.kept_file, "");
  // A user's file of that name is not replaced by the damaged one, and
  // nothing is named as kept.
  std::ofstream(host_path::FromNarrow(folder_ + "long.txt"), std::ios::trunc) << "keep me";
  result = finder::ExtractFoundEntry(Fixture("cut.zip"), "long.txt", folder_);
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.kept_file, "");
  EXPECT_EQ(ReadFile(folder_ + "long.txt"), "keep me");
}

TEST_F(ExtractionTest, AnEntryThatIsGoneWritesNothingAndKeepsTheUsersFile) {
  std::ofstream(host_path::FromNarrow(folder_ + "gone.txt")) << "keep me";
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
    std::ofstream(host_path::FromNarrow(archive), std::ios::binary) << c.archive;
    std::ofstream(host_path::FromNarrow(folder_ + "readme.txt")) << "keep me";
    EXPECT_EQ(finder::ExtractEntry(archive, "readme.txt", folder_), 0);
    EXPECT_EQ(ReadFile(folder_ + "readme.txt"), "keep me");
    for (auto& e : fs::directory_iterator(dir_))
      EXPECT_TRUE(e.path().filename() == "readme.txt" || e.path().filename() == "in") << e.path();
  }
}

TEST_F(ExtractionTest, AnEncipheredEntryWithoutPasswordWritesNothing) {
  std::ofstream(host_path::FromNarrow(folder_ + "readme.txt")) << "keep me";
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

// Rows from archives: names by mask, sizes, dates, the archive path, stopping,
// and files that are no archive or are damaged.
#include <gtest/gtest.h>

#include <vector>

#include "finder/archive_rows.h"
#include "finder/date_text.h"
#include "finder/size_text.h"
#include "os/path.h"

namespace {

std::string Fixture(const std::string& name) {
  std::string path = std::string(LORVEX_TEST_DATA) + "/finder/" + name;
  for (char& c : path)
    if (c == '/') c = os::kPathSeparator;
  return path;
}

std::string Stored(std::string name) {
  for (char& c : name)
    if (c == '/') c = os::kPathSeparator;
  return name;
}

class CollectingSink : public finder::RowSink {
 public:
  std::vector<finder::FoundRow> rows;
  size_t stop_after = 0;  // rows after which Stop is "pressed"; 0 never
  int pumps = 0;
  void AddRow(const finder::FoundRow& row) override { rows.push_back(row); }
  bool IsStopped() override { return stop_after != 0 && rows.size() >= stop_after; }
  void ProcessMessages() override { ++pumps; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& r : rows) names.push_back(r.name);
    return names;
  }
};

TEST(TryArchive, StarDotStarListsEveryEntryWithSizeDateAndArchive) {
  CollectingSink sink;
  finder::TryArchiveRows(Fixture("finder.zip"), "*.*", sink);
  ASSERT_EQ(sink.Names(), (std::vector<std::string>{"readme.txt", Stored("docs/readme.txt"),
                                                    "NOEXT", "big.bin", "empty.txt"}));
  // "readme.txt" also passes docs\readme.txt; its row shows its own entry.
  EXPECT_EQ(sink.rows[0].size_text, "11");
  EXPECT_EQ(sink.rows[1].size_text, "28");
  EXPECT_EQ(sink.rows[2].size_text, "13");
  EXPECT_EQ(sink.rows[3].size_text, "1 234 567");
  EXPECT_EQ(sink.rows[4].size_text, "0");
  // Dates as the platform formats 2001-02-03 04:05:06, and a midnight without its time.
  EXPECT_EQ(sink.rows[2].date_text,
            finder::DateTimeText(36925.0 + (4 * 3600 + 5 * 60 + 6) / 86400.0));
  EXPECT_EQ(sink.rows[4].date_text, finder::DateTimeText(36925.0));
  for (auto& row : sink.rows) EXPECT_EQ(row.archive, Fixture("finder.zip"));
  EXPECT_EQ(sink.pumps, 1);
}

TEST(TryArchive, MaskPicksEntriesByTheirStoredName) {
  // TAR names are matched whole; a ZIP's central directory is matched by the
  // extraction rule with RecurseDirs, where a mask without a folder part
  // tests the file-name part only.
  struct Case {
    const char* archive;
    const char* mask;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"finder.tar", "readme.txt", {"readme.txt"}},
      {"finder.tar", "*readme.txt", {"readme.txt", Stored("docs/readme.txt")}},
      {"finder.tar", "  README.TXT  ", {"readme.txt"}},  // trimmed, any case
      {"finder.tar", "*.", {"NOEXT"}},
      {"finder.tar", "docs/*", {Stored("docs/readme.txt")}},
      {"finder.zip", "readme.txt", {"readme.txt", Stored("docs/readme.txt")}},
      {"finder.zip", "*readme.txt", {"readme.txt", Stored("docs/readme.txt")}},
      {"finder.zip", "*.", {"NOEXT"}},
      {"finder.zip", "*.bin", {"big.bin"}},
      {"finder.zip", "nothing*", {}},
  };
  for (const Case& c : cases) {
    CollectingSink sink;
    finder::TryArchiveRows(Fixture(c.archive), c.mask, sink);
    EXPECT_EQ(sink.Names(), c.names) << c.mask << " in " << c.archive;
  }
}

TEST(TryArchive, SameNameTwiceGivesTwoRowsWithTheLaterEntrysSizeAndDate) {
  CollectingSink sink;
  finder::TryArchiveRows(Fixture("dup.zip"), "*.*", sink);
  ASSERT_EQ(sink.rows.size(), 2u);
  for (auto& row : sink.rows) {
    EXPECT_EQ(row.name, "same.txt");
    EXPECT_EQ(row.size_text, "5");
    EXPECT_NE(row.date_text.find("2002"), std::string::npos) << row.date_text;
  }
}

TEST(TryArchive, StopKeepsTheRowJustAddedAndNoMore) {
  CollectingSink sink;
  sink.stop_after = 2;
  finder::TryArchiveRows(Fixture("finder.zip"), "*.*", sink);
  EXPECT_EQ(sink.rows.size(), 2u);
}

TEST(TryArchive, FilesThatAreNoArchiveGiveNoRows) {
  for (const char* name : {"notarchive.txt", "does-not-exist.zip"}) {
    CollectingSink sink;
    finder::TryArchiveRows(Fixture(name), "*.*", sink);
    EXPECT_TRUE(sink.rows.empty()) << name;
    EXPECT_EQ(sink.pumps, 1) << name;
  }
}

TEST(TryArchive, DamagedAndEncipheredArchivesListAsFarAsTheyRead) {
  CollectingSink truncated;
  finder::TryArchiveRows(Fixture("truncated.zip"), "*.*", truncated);
  EXPECT_LE(truncated.rows.size(), 1u);  // at most the entry whose header is whole
  CollectingSink secret;
  finder::TryArchiveRows(Fixture("secret.zip"), "*.*", secret);
  ASSERT_EQ(secret.Names(), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(secret.rows[0].size_text, "11");
}

// The rows' sizes and dates are what the lister's own lookups give for each
// name, over every kind of fixture (the rows may find them faster).
TEST(ShowAcr, SizesAndDatesAreTheListersLookups) {
  std::vector<std::string> archives = {
      "finder/finder.zip", "finder/finder.tar", "finder/dup.zip", "finder/secret.zip",
      "zip/deflated.zip",  "zip/stored.zip",    "zip/app.jar",    "zip/sevenzip.zip",
      "zip/stream.zip",    "zip/sfx.exe",       "arj/m0.arj",     "arj/folder.arj",
      "lha/h0_lh5.lzh",    "lha/h2_lh7.lzh",    "tar/gnu.tar",    "tar/label.tar",
      "gzip/notes.txt.gz"};
  for (const std::string& relative : archives) {
    std::string path = std::string(LORVEX_TEST_DATA) + "/" + relative;
    for (char& c : path)
      if (c == '/') c = os::kPathSeparator;
    CollectingSink sink;
    archive::TArcLister lister;
    lister.FileSpec = {"*.*"};
    lister.SetArchiveFile(path);
    finder::ShowArchiveRows(lister, sink);
    EXPECT_FALSE(sink.rows.empty()) << relative;
    archive::TArcLister check;
    check.SetArchiveFile(path);
    for (const finder::FoundRow& row : sink.rows) {
      EXPECT_EQ(row.size_text, finder::GroupedSize(check.EntrySizeByName(row.name)))
          << relative << " " << row.name;
      EXPECT_EQ(row.date_text, finder::DateTimeText(check.EntryDateByName(row.name)))
          << relative << " " << row.name;
    }
  }
}

}  // namespace

namespace {

// A damaged ARJ (a header that fails its CRC): the rows before it, and no
// row of a garbled name.
TEST(TryArchive, ADamagedHeaderEndsTheRowsOfItsArchive) {
  CollectingSink sink;
  finder::TryArchiveRows(Fixture("damaged.arj"), "*.*", sink);
  EXPECT_EQ(sink.Names(), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
  EXPECT_EQ(sink.rows[2].size_text, "6");
}

}  // namespace

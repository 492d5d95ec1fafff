// The walk: which entries are visited, which files reach the scan, and the
// filters at their boundaries.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <filesystem>

#include "engine/messages.h"
#include "engine/search_run.h"
#include "os/date_time.h"
#include "os/dir_listing.h"
#include "os/path.h"
#include "tests/support/cp1251.h"
#include "tests/support/host_path.h"
#include "tests/walker/walker_support.h"

namespace {

using walker_test::ErrorRecords;
using Names = std::vector<std::string>;

// Fixture for the walk tests: unless a test changes the request, it searches the scratch tree for
// "needle" with subfolders on, and repeated Run calls reuse one engine and host.
class Walk : public ::testing::Test, protected walker_test::TreeSearch {
 protected:
  void SetUp() override {
    engine.Request.Query = "needle";
    engine.Request.Subfolders = true;
  }
  // Runs one search through bFindClick, which must report success, and returns the captions of the
  // result rows; expected lists here are written in byte order, so "B.TXT" comes before "a.txt".
  Names Run() {
    EXPECT_TRUE(engine.bFindClick());
    return host.Captions();
  }
};

// The empty file is counted as seen but never opened, and the counters, their panel texts and the
// host's drawn values agree: 2 seen, 1 examined.
TEST_F(Walk, EmptyFileIsSeenButNeverExamined) {
  tree.Write("empty.txt", "");
  tree.Write("full.txt", "a needle");
  EXPECT_EQ(Run(), Names{"full.txt"});
  EXPECT_EQ(engine.FilesSeen, 2);
  EXPECT_EQ(engine.FilesExamined, 1);
  EXPECT_EQ(host.panels[engine::kPanelSeen], "2");
  EXPECT_EQ(host.panels[engine::kPanelExamined], "1");
  EXPECT_EQ(host.drawn_seen, 2);
  EXPECT_EQ(host.drawn_examined, 1);
}

TEST_F(Walk, SubfoldersOnlyWhenAsked) {
  tree.Write("top.txt", "needle");
  tree.Write("a/b/deep.txt", "needle");
  engine.Request.Subfolders = false;
  EXPECT_EQ(Run(), Names{"top.txt"});
  engine.Request.Subfolders = true;
  EXPECT_EQ(Run(), (Names{"deep.txt", "top.txt"}));
}

// FilesSeen of 2 shows that gone.txt and the file named RECYCLED are not even counted, while the
// folder spelt Recycled is walked.
TEST_F(Walk, RecycledIsSkippedInExactCaseOnly) {
  // Separate parents: on Windows the two spellings name one folder.
  tree.Write("x/RECYCLED/gone.txt", "needle");
  tree.Write("y/Recycled/kept.txt", "needle");
  tree.Write("z/RECYCLED", "needle");  // a file of that name is skipped too
  tree.Write("z/file.txt", "needle");
  EXPECT_EQ(Run(), (Names{"file.txt", "kept.txt"}));
  EXPECT_EQ(engine.FilesSeen, 2);
}

// With Subfolders off, deep.txt and bin.txt are still expected, so a root whose own name is
// RECYCLED is walked in full, a RECYCLED folder below it included.
TEST_F(Walk, RootEndingInRecycledWalksEverythingBelowIt) {
  tree.Write("RECYCLED/top.txt", "needle");
  tree.Write("RECYCLED/inner/deep.txt", "needle");
  tree.Write("RECYCLED/RECYCLED/bin.txt", "needle");
  engine.Request.Subfolders = false;
  engine.Request.Folders = {tree.Path("RECYCLED")};
  EXPECT_EQ(Run(), (Names{"bin.txt", "deep.txt", "top.txt"}));
}

// The folder the host names as its viewer's extraction folder is skipped, so shown.txt inside it
// is never found.
TEST_F(Walk, ViewerExtractionFolderIsNotEntered) {
  tree.Write("view~/shown.txt", "needle");
  tree.Write("other/found.txt", "needle");
  host.viewer_folder = tree.Path("view~");
  EXPECT_EQ(Run(), Names{"found.txt"});
}

// Only x.txt exists, so on_seen fires once; at that moment the status holds the entered folder's
// path with no trailing separator.
TEST_F(Walk, StatusShowsEachFolderAsItIsEntered) {
  tree.Write("sub/x.txt", "nothing");
  std::vector<std::string> statuses;
  host.on_seen = [&](std::int64_t) { statuses.push_back(engine.StatusText); };
  Run();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0], tree.Path("sub"));
}

TEST_F(Walk, SizeLimitsExcludeTheirOwnValue) {
  // Sizes include the six bytes of "needle": 10239 + 6 = 10245, 10234 + 6 = 10240, 10235 + 6 =
  // 10241 and 10233 + 6 = 10239 bytes, against 10 × 1024 = 10240.
  tree.Write("small.txt", std::string(10239, 'x') + "needle");  // 10 KiB + 5
  tree.Write("exact.txt", std::string(10234, 'x') + "needle");  // exactly 10 KiB
  tree.Write("big.txt", std::string(10235, 'x') + "needle");    // 10 KiB + 1
  tree.Write("less.txt", std::string(10233, 'x') + "needle");   // 10 KiB - 1

  // A minimum of 10 KiB keeps only files strictly larger than 10240 bytes, so exact.txt drops out.
  engine.Request.MinSizeOn = true;
  engine.Request.MinSizeKb = 10;
  EXPECT_EQ(Run(), (Names{"big.txt", "small.txt"}));

  engine.Request.MinSizeOn = false;
  // The minimum is switched off first so the two limits do not combine; a maximum of 10 KiB keeps
  // only files strictly smaller, and the filtered files are never examined.
  engine.Request.MaxSizeOn = true;
  engine.Request.MaxSizeKb = 10;
  EXPECT_EQ(Run(), Names{"less.txt"});
  EXPECT_EQ(engine.FilesExamined, 1);
}

TEST_F(Walk, FileMasksAndExclusions) {
  for (const char* name : {"a.txt", "B.TXT", "c.doc", "d.log", "skip.txt", "noext"})
    tree.Write(name, "needle");
  // Spaces around the masks and the empty part after the last ';' are ignored, and matching
  // ignores case, so B.TXT passes *.txt while noext and d.log fail.
  engine.Request.FileMasks = " *.txt ; *.doc;";
  EXPECT_EQ(Run(), (Names{"B.TXT", "a.txt", "c.doc", "skip.txt"}));

  engine.Request.ExcludeOn = true;
  // Exclusion masks remove skip.txt and c.doc from what the file masks let through, leaving two
  // files examined.
  engine.Request.ExclusionMasks = "skip*;*.doc";
  EXPECT_EQ(Run(), (Names{"B.TXT", "a.txt"}));
  EXPECT_EQ(engine.FilesExamined, 2);

  // Exclusions count only when switched on.
  engine.Request.ExcludeOn = false;
  // An empty file mask lets every file through: all six names.
  engine.Request.FileMasks = "";
  EXPECT_EQ(Run().size(), 6u);
}

TEST_F(Walk, LastDaysCountsCalendarDaysIncludingToday) {
  const auto today = os::DecodeDateTime(os::LocalToday());
  const auto yesterday = os::DecodeDateTime(os::LocalToday() - 1);
  const auto six_ago = os::DecodeDateTime(os::LocalToday() - 6);
  const auto seven_ago = os::DecodeDateTime(os::LocalToday() - 7);
  // Copies a day's fields and sets the time of day, so each file lands on a chosen second of a
  // chosen calendar day.
  auto at = [](os::DateTimeFields f, int h, int m, int s) {
    f.hour = h, f.minute = m, f.second = s;
    return f;
  };
  tree.Write("midnight.txt", "needle");
  tree.SetModified("midnight.txt", at(today, 0, 0, 0));
  tree.Write("late-yesterday.txt", "needle");
  tree.SetModified("late-yesterday.txt", at(yesterday, 23, 59, 59));
  tree.Write("six-days.txt", "needle");
  tree.SetModified("six-days.txt", at(six_ago, 0, 0, 0));
  tree.Write("seven-days.txt", "needle");
  tree.SetModified("seven-days.txt", at(seven_ago, 23, 59, 59));

  // Days = 1 means today only: midnight.txt at 00:00:00 today passes, late-yesterday.txt at
  // 23:59:59 does not; all four are seen but only one is examined.
  engine.Request.DateMode = engine::DateFilterMode::LastDays;
  engine.Request.Days = 1;
  EXPECT_EQ(Run(), Names{"midnight.txt"});
  EXPECT_EQ(engine.FilesSeen, 4);
  EXPECT_EQ(engine.FilesExamined, 1);
  // Days = 7 covers today and the six days before it, so a file from seven days ago fails even at
  // that day's last second.
  engine.Request.Days = 7;
  EXPECT_EQ(Run(), (Names{"late-yesterday.txt", "midnight.txt", "six-days.txt"}));
}

TEST_F(Walk, BetweenIncludesBothEnds) {
  const os::DateTimeFields from{2024, 3, 1, 12, 0, 0, 0}, to{2024, 3, 10, 12, 0, 0, 0};
  const std::pair<const char*, os::DateTimeFields> files[] = {
      {"before.txt", {2024, 3, 1, 11, 59, 59, 0}},
      {"at-start.txt", from},
      {"inside.txt", {2024, 3, 5, 0, 0, 0, 0}},
      {"at-end.txt", to},
      {"after.txt", {2024, 3, 10, 12, 0, 1, 0}},
  };
  for (const auto& [name, when] : files) {
    tree.Write(name, "needle");
    tree.SetModified(name, when);
  }
  // Files one second before DateFrom or after DateTo are excluded, while the bounds themselves
  // match.
  engine.Request.DateMode = engine::DateFilterMode::Between;
  engine.Request.DateFrom = os::EncodeDateTime(from);
  engine.Request.DateTo = os::EncodeDateTime(to);
  EXPECT_EQ(Run(), (Names{"at-end.txt", "at-start.txt", "inside.txt"}));
}

TEST_F(Walk, DateFilterComesBeforeTheOtherFilters) {
  tree.Write("old.txt", "needle");
  // 2001 lies outside any 365-day window counted back from today, so the file is seen and rejected
  // before its bytes are read: FilesExamined stays 0.
  tree.SetModified("old.txt", {2001, 1, 1, 0, 0, 0, 0});
  engine.Request.DateMode = engine::DateFilterMode::LastDays;
  engine.Request.Days = 365;
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(engine.FilesSeen, 1);
  EXPECT_EQ(engine.FilesExamined, 0);
}

// A file of 2 GiB and more: its size must neither wrap nor count as empty.
TEST_F(Walk, FilesOfTwoGigabytesAndMoreAreSearched) {
  const std::int64_t big = 2147483648LL + 4096;
  const std::string path = tree.Write("huge.bin", "needle at the start");
  std::filesystem::resize_file(host_path::FromNarrow(path), static_cast<std::uintmax_t>(big));
  engine.Request.MinSizeOn = true;
  // 2097152 KiB is 2147483648 bytes; the file has 4096 more, which the size text shows as 2097156
  // KiB, with a comma before the decimals.
  engine.Request.MinSizeKb = 2097152;  // exactly 2 GiB: the file is larger
  EXPECT_EQ(Run(), Names{"huge.bin"});
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0].Size, big);
  EXPECT_EQ(host.rows[0].SizeText, "2097156,00 KB");
  EXPECT_EQ(host.shown_first, 0);  // too large to be shown at once
}

TEST_F(Walk, MatchBeyondTwoGigabytesIsFound) {
  // The scan's offsets are 64-bit too: the only match lies past 2 GiB.
  const std::string path = tree.Write("tail.bin", "");
  // resize_file fills the file with zero bytes, then "needle" is appended, so the only match
  // starts at byte 2147483748.
  const std::uintmax_t at = 2147483648ULL + 100;
  std::filesystem::resize_file(host_path::FromNarrow(path), at);
  {
    std::ofstream f(host_path::FromNarrow(path), std::ios::binary | std::ios::app);
    ASSERT_TRUE(f.good());
    f << "needle";
  }
  EXPECT_EQ(Run(), Names{"tail.bin"});
}

// tests/fixtures/walker/links: data/loop leads back up to links/, other/up
// leads across to data/ (see make_links.sh).
std::string LinksFixture(const std::string& relative) {
  // Path under the test data folder with '/' turned into the platform's separator; an empty
  // argument names the links folder itself.
  std::string path = std::string(LORVEX_TEST_DATA) + "/walker/links" + (relative.empty() ? "" : "/" + relative);
  for (char& c : path)
    if (c == '/') c = os::kPathSeparator;
  return path;
}

// Starting at data, file.txt is seen once and no error is recorded, so the links are followed
// without looping and without being reported.
TEST_F(Walk, LinkBackUpTheTreeDoesNotLoop) {
  engine.Request.Folders = {LinksFixture("data")};
  // data, then links/ through the loop, then other/up: which is data again.
  EXPECT_EQ(Run(), Names{"file.txt"});
  EXPECT_EQ(engine.FilesSeen, 1);
  EXPECT_TRUE(engine.ErrorList.empty());
}

TEST_F(Walk, LinkToAnotherBranchIsWalked) {
  engine.Request.Folders = {LinksFixture("")};
  // file.txt is reached directly under data and again through other/up, and both rows are
  // expected, so a folder met again through a link on another branch is walked; only the link back
  // up into the folders being walked is cut off.
  ASSERT_EQ(Run(), (Names{"file.txt", "file.txt"}));
  std::vector<std::string> folders;
  for (const auto& row : host.rows) folders.push_back(row.FolderText);
  std::sort(folders.begin(), folders.end());
  const std::string sep(1, os::kPathSeparator);
  // Each row's folder text keeps the path the walk took, link included, and ends in the separator.
  EXPECT_EQ(folders, (Names{LinksFixture("data") + sep, LinksFixture("other/up") + sep}));
}

TEST_F(Walk, FileThatVanishesIsListedAsAnError) {
  tree.Write("gone.txt", "needle");
  // The file is deleted right after it is counted as seen, so opening it for the scan fails; that
  // becomes one error record with the file's path, and the search still ends with its normal
  // status.
  host.on_seen = [&](std::int64_t) { std::filesystem::remove(host_path::FromNarrow(tree.Path("gone.txt"))); };
  EXPECT_TRUE(Run().empty());
  const auto records = ErrorRecords(engine);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, W("Открытие для поиска:"));
  EXPECT_EQ(records[0].second, tree.Path("gone.txt"));
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));
}

TEST_F(Walk, FileThatShrinksIsListedAsAnError) {
  tree.Write("short.txt", std::string(100000, 'x') + "needle");
  host.on_seen = [&](std::int64_t) {
    // 100006 bytes shrink to 10 after the listing, so the scan cannot read the size the listing
    // reported; this too is recorded as an open failure and no hit is shown.
    std::filesystem::resize_file(host_path::FromNarrow(tree.Path("short.txt")), 10);
  };
  EXPECT_TRUE(Run().empty());
  const auto records = ErrorRecords(engine);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, W("Открытие для поиска:"));
}

TEST_F(Walk, FolderThatVanishesYieldsNothingAndNoMessage) {
  tree.Write("a/x.txt", "needle");
  tree.Write("b/y.txt", "needle");
  // While the first of the two folders is walked, the other one disappears.
  host.on_seen = [&](std::int64_t seen) {
    // At the first seen file, whichever folder is being walked, the other folder is removed before
    // the walk reaches it.
    if (seen != 1) return;
    const bool in_a = engine.StatusText == tree.Path("a");
    std::filesystem::remove_all(host_path::FromNarrow(tree.Path(in_a ? "b" : "a")));
  };
  // The removed folder yields neither a file nor an error record, and the run still ends normally.
  const Names found = Run();
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(engine.FilesSeen, 1);
  EXPECT_TRUE(engine.ErrorList.empty());
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));
}

TEST_F(Walk, FolderThatCannotBeListedIsAnError) {
#ifdef _WIN32
  // A name Windows refuses outright.
  const std::string bad = tree.Root() + "\\bad|name";
  const std::string listed = bad + "\\";
#else
  // A folder path beyond the system's limit cannot even be opened.
  const std::string bad = tree.Root() + "/" + std::string(5000, 'x');
  const std::string listed = bad + "/";
#endif
  // WalkFolder is called directly, with no run set up; the error record names the folder with a
  // separator appended.
  engine.WalkFolder(bad);
  const auto records = ErrorRecords(engine);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, W("Ошибка доступа к каталогу:"));
  EXPECT_EQ(records[0].second, listed);
}

TEST(DirListing, ReportsNameSizeTimeAndAttributes) {
  walker_test::ScratchTree tree;
  tree.Write("file.txt", "12345");
  tree.SetModified("file.txt", {2020, 6, 15, 10, 20, 30, 0});
  tree.MakeFolder("sub");
  os::DirListing listing;
  os::DirEntry e;
  // Open fills e with the first entry and Next with each later one, so a do-while visits every
  // entry.
  ASSERT_EQ(listing.Open(tree.Root(), e), os::ListingStart::Ok);
  bool saw_file = false, saw_folder = false;
  do {
    if (e.Name == "file.txt") {
      saw_file = true;
      EXPECT_FALSE(e.IsDirectory());
      EXPECT_EQ(e.Size, 5);
      EXPECT_DOUBLE_EQ(e.LastWrite, os::EncodeDateTime({2020, 6, 15, 10, 20, 30, 0}));
    } else if (e.Name == "sub") {
      saw_folder = true;
      EXPECT_TRUE(e.IsDirectory());
    }
  } while (listing.Next(e));
  EXPECT_TRUE(saw_file);
  EXPECT_TRUE(saw_folder);

  os::DirListing missing;
  // A folder that does not exist opens as Empty rather than as an error.
  EXPECT_EQ(missing.Open(tree.Path("nope"), e), os::ListingStart::Empty);
  EXPECT_TRUE(os::FolderExists(tree.Root()));
  EXPECT_FALSE(os::FolderExists(tree.Path("file.txt")));
  // IdentifyFolder gives the same identity with or without a trailing separator, and a different
  // one for a subfolder.
  EXPECT_TRUE(os::IdentifyFolder(tree.Root()) == os::IdentifyFolder(tree.Root() + os::kPathSeparator));
  EXPECT_FALSE(os::IdentifyFolder(tree.Root()) == os::IdentifyFolder(tree.Path("sub")));
}

TEST(DirListing, ReadOnlyAttribute) {
  walker_test::ScratchTree tree;
  const std::string path = tree.Write("ro.txt", "x");
  // Removing the owner's write permission is what the listing reports as kReadOnly.
  std::filesystem::permissions(host_path::FromNarrow(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  os::DirListing listing;
  os::DirEntry e;
  ASSERT_EQ(listing.Open(tree.Root(), e), os::ListingStart::Ok);
  bool seen = false;
  do {
    if (e.Name == "ro.txt") {
      seen = true;
      EXPECT_TRUE(e.Attributes & os::DirEntry::kReadOnly);
    }
  } while (listing.Next(e));
  EXPECT_TRUE(seen);
  // Write permission is given back before the scratch tree is removed.
  std::filesystem::permissions(host_path::FromNarrow(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace

#ifdef _WIN32
// A name the ANSI code page cannot hold is listed and opened under its own
// name (the listing is wide; there is no short-name fallback to need).
TEST_F(Walk, NameOutsideTheCodePage) {
  const std::wstring folder = host_path::FromNarrow(tree.Root()).wstring();
  const std::wstring name = folder + L"\\\u6587\u5b57 long name \U0001F600.txt";
  {
    // The file is made through the wide _wfopen, since its name cannot pass through the narrow
    // code page.
    std::FILE* f = _wfopen(name.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fputs("needle", f);
    std::fclose(f);
  }
  Run();
  EXPECT_EQ(engine.FilesSeen, 1);
  ASSERT_EQ(host.rows.size(), 1u);
  // The caption comes back as UTF-8, the CJK characters and the emoji included.
  EXPECT_EQ(host.rows[0].Caption, "\u6587\u5b57 long name \U0001F600.txt");
  EXPECT_TRUE(engine.ErrorList.empty());
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));
}
#endif

// Inside an unpacked archive every subfolder is walked, whatever the
// subfolder setting; the status bar keeps its archive message.
TEST_F(Walk, InsideAnUnpackedArchiveEverySubfolderIsWalked) {
  tree.Write("top.txt", "needle");
  tree.Write("docs/deep/a.txt", "needle");
  const std::string sep(1, os::kPathSeparator);
  engine.Request.Subfolders = false;
  // The state of a run inside an archive is set up by hand: patterns prepared, the request
  // captured, depth 1 with TempDirs[1] as the unpacked folder and ArchivePaths[0] naming the
  // archive.
  ASSERT_TRUE(engine.PreparePatterns());
  engine.Capture = engine::CaptureRequest(engine.Request);
  // IncludeSubfolders is false as well, yet docs/deep/a.txt is expected, so at a depth above zero
  // the setting is ignored.
  engine.IncludeSubfolders = false;
  engine.Depth = 1;
  engine.TempDirs[0] = sep + "archives" + sep;
  engine.ArchivePaths[0] = "arc.zip";
  engine.TempDirs[1] = tree.Root();
  engine.StatusText = "unpacking";
  engine.FilesFound = 0;
  // Captions are the archive name followed by the path relative to TempDirs[1] in angle brackets,
  // and each row's folder text is TempDirs[0].
  engine.WalkFolder(tree.Root());
  EXPECT_EQ(host.Captions(), (Names{"arc.zip <" + sep + "docs" + sep + "deep" + sep + "a.txt>",
                                    "arc.zip <" + sep + "top.txt>"}));
  EXPECT_EQ(engine.StatusText, "unpacking");
  for (const auto& row : host.rows) EXPECT_EQ(row.FolderText, sep + "archives" + sep);
}

#ifndef _WIN32
// Names are bytes on POSIX hosts: one that is not valid UTF-8 is still found
// and reported as it is.
TEST_F(Walk, NameThatIsNotUtf8) {
  // Bytes 0xFF and 0xFE never occur in UTF-8, so this name cannot be decoded as UTF-8; it goes to
  // disk and back into the caption unchanged.
  const std::string name = "bad\xff\xfe name.txt";
  tree.Write(name, "needle");
  EXPECT_EQ(Run(), Names{name});
  EXPECT_TRUE(engine.ErrorList.empty());
}
#endif

/*
 * Checks TArcLister against several sources: saved reference listings, name lookups, event order,
 * damaged or header-enciphered zips, and many other formats. Those formats come from fixtures,
 * from an optional shared sample folder, or from RAR and BH archives built in place by RarFile and
 * BhEntry. Native, Minutes, Row, UnzipListing and OurListing reduce both sides to rows of name,
 * size and minute-precision date. The rows then compare with ==. Several tests use
 * ListMatchingNames for names and EntrySizeByName or EntryDateByName for single lookups.
 */
#include "archive/arc_lister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "archive/list_walk.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "tests/archive/archive_test_util.h"

using namespace archive;
using namespace archive_test;

namespace {

// Reference data writes folders with '/', while the lister reports the platform separator.
// Converting keeps expectations portable.
std::string Native(std::string name) {
  for (char& c : name)
    if (c == '/') c = os::kPathSeparator;
  return name;
}

// "YYYY-MM-DD HH:MM" of a date-time value.
std::string Minutes(TDateTime v) {
  // The whole days become a civil date through era arithmetic over 146097-day (400-year) cycles.
  // The fraction is rounded to the nearest minute.
  long long days = static_cast<long long>(std::floor(v));
  long long mins = std::llround((v - static_cast<double>(days)) * 1440.0);
  long long z = days - 25569 + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365, y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  // Months are counted from March, so the leap day ends the counting year. January and February
  // therefore belong to the next calendar year, hence the increment.
  long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld", y, m, d, mins / 60, mins % 60);
  return buf;
}

// Rows compare on all three fields. The stream operator lets gtest print a mismatching row.
struct Row {
  std::string name;
  std::int64_t size;
  std::string date;
  bool operator==(const Row& o) const { return name == o.name && size == o.size && date == o.date; }
};

std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name << " " << r.size << " " << r.date; }

// The listing unzip -l gave when the fixtures were made, folders left out.
std::vector<Row> UnzipListing(const std::string& list_file) {
  std::vector<Row> rows;
  std::istringstream in(ReadFile(list_file));
  std::string line;
  while (std::getline(in, line)) {
    // Each line is name, tab, size, tab, date. Names ending in '/' are folders, dropped to match a
    // listing with ShowEmptyDirs off.
    std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    Row r{line.substr(0, t1), std::stoll(line.substr(t1 + 1, t2 - t1 - 1)), line.substr(t2 + 1)};
    if (!r.name.empty() && r.name.back() == '/') continue;
    r.name = Native(r.name);
    rows.push_back(r);
  }
  return rows;
}

std::vector<Row> OurListing(const std::string& archive_path) {
  std::vector<Row> rows;
  TArcLister l;
  l.FileSpec = {"*.*"};
  l.SetArchiveFile(archive_path);
  // OnRead gets only the common base, so the current entry is fetched by casting back to the
  // lister. A failing List() is reported but still returns the rows gathered so far.
  l.OnRead = [&](TArcCommon& s, int, int) {
    const TArcEntry& e = static_cast<TArcLister&>(s).Entry();
    rows.push_back({e.file_name, e.unpacked_size, Minutes(e.date)});
  };
  EXPECT_TRUE(l.List()) << archive_path;
  return rows;
}

}  // namespace

TEST(Lister, ZipListingsMatchUnzip) {
  // The self-extracting sfx.exe is expected to list like a plain zip.
  for (const char* f : {"deflated.zip", "stored.zip", "sevenzip.zip", "stream.zip", "crypt.zip", "methods.zip",
                        "sfx.exe"}) {
    EXPECT_EQ(OurListing(Fixture(std::string("zip/") + f)), UnzipListing(Fixture(std::string("zip/") + f + ".list")))
        << f;
  }
  // The JAR: the manifest's stamp is whatever the jar tool wrote; names and sizes must agree.
  auto ours = OurListing(Fixture("zip/app.jar"));
  auto theirs = UnzipListing(Fixture("zip/app.jar.list"));
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i].name, theirs[i].name);
    EXPECT_EQ(ours[i].size, theirs[i].size);
  }
}

// Names come back in archive order. "*.txt" reaches docs/readme.txt because a mask without a
// folder applies in every folder.
TEST(Lister, MatchingNamesAndLookups) {
  TArcLister l;
  l.SetArchiveFile(Fixture("zip/deflated.zip"));
  l.FileSpec = {"*.txt"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{"text.txt", Native("docs/readme.txt"), "empty.txt"}));
  l.FileSpec = {"*.*"};
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(l.EntrySizeByName("random.bin"), 12000);
  EXPECT_EQ(l.EntrySizeByName(Native("docs/readme.txt")), 320);
  EXPECT_EQ(Minutes(l.EntryDateByName("NOEXT")), "2022-07-08 09:10");
  EXPECT_EQ(l.FileSpec, TStrings{"*.*"});  // restored after the lookups
  // ShowEmptyDirs adds the archive's three folder entries: 6 becomes 9.
  l.ShowEmptyDirs = true;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names.size(), 9u);  // the three folders too
}

// With a name stored twice, lookups give the later entry, the 16-byte one. FindEntry ignores case
// and leaves the found entry in Entry().
TEST(Lister, SameNameTwiceGivesTheLaterEntry) {
  ScratchDir dir;
  WriteFile(dir / "dup.zip", BuildZip({{"a.txt", "short"}, {"b.txt", "b"}, {"a.txt", "much longer text"}}));
  TArcLister l;
  l.SetArchiveFile(dir / "dup.zip");
  EXPECT_EQ(l.EntrySizeByName("a.txt"), 16);
  EXPECT_TRUE(l.FindEntry("A.TXT"));
  EXPECT_EQ(l.Entry().unpacked_size, 16);
}

TEST(Lister, LookupPrefersTheEntryStoredUnderTheNameItself) {
  // A mask without a folder also passes entries of that file name in
  // folders; the lookup of "a.txt" still gives the entry stored as a.txt.
  ScratchDir dir;
  WriteFile(dir / "nested.zip", BuildZip({{"a.txt", "top"}, {"sub/a.txt", "in a folder"}, {"b/b.txt", "bb"}}));
  TArcLister l;
  l.SetArchiveFile(dir / "nested.zip");
  EXPECT_EQ(l.EntrySizeByName("a.txt"), 3);
  EXPECT_EQ(l.EntrySizeByName(Native("sub/a.txt")), 11);
  EXPECT_EQ(l.EntrySizeByName("b.txt"), 2);  // no entry of that exact name: the one the mask reaches
}

// For a file that is not an archive, ListMatchingNames returns false and still clears the caller's
// list. The size lookup gives -1, and the date lookup gives the invalid-stamp value. A lister with
// no archive set also fails.
TEST(Lister, WalksThatCannotRunFail) {
  ScratchDir dir;
  WriteFile(dir / "plain.txt", std::string(100, 'x'));
  TArcLister l;
  l.FileSpec = {"*.*"};
  l.SetArchiveFile(dir / "plain.txt");
  TStrings names{"left over"};
  EXPECT_FALSE(l.ListMatchingNames(names));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(l.EntrySizeByName("x"), -1);
  EXPECT_DOUBLE_EQ(l.EntryDateByName("x"), 29221.000694);
  TArcLister none;
  EXPECT_FALSE(none.ListMatchingNames(names));
}

// A list run without OnRead reports the missing event by name and returns false.
TEST(Lister, EventsInOrderAndOnReadRequired) {
  TArcLister l;
  l.SetArchiveFile(Fixture("zip/deflated.zip"));
  l.FileSpec = {"*.txt"};
  std::vector<int> errors;
  l.OnError = [&](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int id) {
    errors.push_back(id);
    EXPECT_EQ(ext, "OnRead");
  };
  EXPECT_FALSE(l.List());
  EXPECT_EQ(errors, std::vector<int>{msgEventNotAssigned});

  l.OnError = nullptr;
  std::string log;
  l.OnActivate = [&](TArcCommon&) { log += "A"; };
  l.OnReadFile = [&](TArcCommon&, const std::string&) { log += "f"; };
  l.OnReadBegin = [&](TArcCommon&) { log += "<"; };
  l.OnRead = [&](TArcCommon&, int, int n) { log += std::to_string(n); };
  l.OnReadEnd = [&](TArcCommon&) { log += ">"; };
  l.OnTotals = [&](TArcCommon&, std::int64_t unpacked, std::int64_t, int, int files) {
    log += "T";
    EXPECT_EQ(unpacked, 40731 + 320 + 0);
    EXPECT_EQ(files, 3);
  };
  l.OnDeactivate = [&](TArcCommon&) { log += "D"; };
  l.OnElapsedTime = [&](TArcCommon&, float) { log += "E"; };
  // Each entry read, folders and unmatched files included, logs 'f'. Each matching file is wrapped
  // as '<' n '>' with a running count n. Totals sum the three matches, 40731 + 320 + 0 bytes.
  // Unlike the extraction run, elapsed time comes after deactivation.
  EXPECT_TRUE(l.List());
  // Folders are read (OnReadFile) but not delivered.
  EXPECT_EQ(log, "Af<1>fff<2>fff<3>ffTDE");
  // The name-list mode keeps the caller's read events away and puts them back.
  log.clear();
  TStrings names;
  l.ListMatchingNames(names);
  // Only activation, totals, deactivation and elapsed time reach the caller here, and OnRead is
  // reinstated afterwards.
  EXPECT_EQ(log, "ATDE");
  EXPECT_TRUE(static_cast<bool>(l.OnRead));
}

// With no central directory, the missing OnCorruptZipHeader handler is reported once, and the six
// local entries still list.
TEST(Lister, ZipWithoutCentralDirectory) {
  TArcLister l;
  l.SetArchiveFile(Fixture("zip/truncated.zip"));
  l.FileSpec = {"*.*"};
  std::vector<std::string> extended;
  l.OnError = [&](TArcCommon&, const std::string&, const std::string& ext, const std::string&, int id) {
    if (id == msgEventNotAssigned) extended.push_back(ext);
  };
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(extended, std::vector<std::string>{"OnCorruptZipHeader"});
  // A handler that leaves Cancel set: nothing is listed.
  std::uint8_t flags = 0xFF;
  // Cancel arrives set: a handler that leaves it alone gets nothing listed, yet the call still
  // returns true. The flags it receives are checked as 0x01.
  l.OnCorruptZipHeader = [&](TArcCommon&, std::uint8_t f, bool&) { flags = f; };
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(flags, 0x01);
  l.OnCorruptZipHeader = [](TArcCommon&, std::uint8_t, bool& cancel) { cancel = false; };
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names.size(), 6u);
}

TEST(Lister, HeaderEncipheredZip) {
  ScratchDir dir;
  ZipOptions enc;
  enc.enciphered = true;
  // With headers enciphered, names and sizes are still read back.
  WriteFile(dir / "e.zip", BuildZip({{"one.txt", "1"}, {"sub/two.txt", "22"}}, enc));
  TArcLister l;
  l.SetArchiveFile(dir / "e.zip");
  l.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{"one.txt", Native("sub/two.txt")}));
  EXPECT_EQ(l.EntrySizeByName(Native("sub/two.txt")), 2);
}

// Listings of the other formats, on archives from their own tools.
TEST(Lister, OtherFormatsFromSharedSamples) {
  // An empty path from SharedFixture("") means the shared folder is absent.
  if (SharedFixture("").empty()) GTEST_SKIP() << "../shared/fixtures is absent";
  struct Case {
    const char* file;
    std::vector<std::string> names;
    // A first_size of -1 stands for the length of the shared expected licence text, read once
    // below.
    std::int64_t first_size;
  } cases[] = {
      {"lha/explzh_723_h0_lh5.lzh", {"gpl-2"}, 18092},
      {"lha/explzh_723_h2_lh7.lzh", {"gpl-2"}, 18092},
      {"lha/explzh_723_h2_subdir.lzh", {Native("subdir/subdir2/hello.txt")}, 12},
      {"arj/stored.arj", {"LICENSE"}, -1},
      {"zoo/store.zoo", {"license"}, -1},
      {"arc/store.arc", {"LICENSE"}, -1},
      {"ace/license1.ace", {"LICENSE"}, -1},
      {"cab/normal_2files_1folder.cab", {"hello.c", "welcome.c"}, 77},
  };
  const std::int64_t license = static_cast<std::int64_t>(ReadFile(SharedFixture("expected-LICENSE-apache2.txt")).size());
  for (const auto& c : cases) {
    TArcLister l;
    l.SetArchiveFile(SharedFixture(c.file));
    l.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(l.ListMatchingNames(names)) << c.file;
    EXPECT_EQ(names, c.names) << c.file;
    if (names.empty()) continue;
    EXPECT_EQ(l.EntrySizeByName(names[0]), c.first_size < 0 ? license : c.first_size) << c.file;
  }
}

TEST(Lister, MultiCabinetSetIsFollowed) {
  if (SharedFixture("").empty()) GTEST_SKIP() << "../shared/fixtures is absent";
  TArcLister l;
  l.SetArchiveFile(SharedFixture("cab/multi_basic_pt1.cab"));
  l.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  // Following the cabinet set must give at least two names and never repeat one.
  EXPECT_GE(names.size(), 2u);
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
}

// Listing fixtures of tar, gzip, arj, jlha and uuencode (make_zip_fixtures.sh).
TEST(Lister, ToolMadeArchivesOfOtherFormats) {
  struct Case {
    const char* file;
    TStrings names;
    std::vector<std::int64_t> sizes;
    const char* first_date;  // set where the date is checked
  } cases[] = {
      {"listing/files.tar", {"text.txt", Native("docs/readme.txt"), Native("docs/deep/note.md"), "empty.txt"},
       {40731, 320, 31, 0}, nullptr},
      {"listing/named.gz", {"text.txt"}, {40731}, nullptr},
      {"listing/noname.gz", {"noname"}, {30}, nullptr},  // raised to the packed size
      {"listing/files.arj", {"text.txt", "NOEXT"}, {40731, 28}, "arj"},
      {"listing/files.lzh", {"text.txt", Native("docs/readme.txt")}, {40731, 320}, nullptr},
      {"listing/data.uue", {"data.bin"}, {-1}, nullptr},
  };
  for (const auto& c : cases) {
    TArcLister l;
    l.SetArchiveFile(Fixture(c.file));
    l.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(l.ListMatchingNames(names)) << c.file;
    EXPECT_EQ(names, c.names) << c.file;
    for (std::size_t i = 0; i < names.size() && i < c.sizes.size(); ++i) {
      // A size of -1 means the fixture's own file length, as used for the uuencoded entry.
      std::int64_t want = c.sizes[i] < 0 ? static_cast<std::int64_t>(ReadFile(Fixture(c.file)).size()) : c.sizes[i];
      EXPECT_EQ(l.EntrySizeByName(names[i]), want) << c.file << " " << names[i];
    }
    if (c.first_date) {
      // ARJ for Unix stores the Unix time of 2022-07-08 09:10:12 UTC, shown in local time.
      EXPECT_EQ(Minutes(l.EntryDateByName(names[0])), Minutes(UnixToDateTime(1657271412))) << c.file;
    }
  }
  // Folders of the TAR come only with ShowEmptyDirs.
  TArcLister l;
  l.SetArchiveFile(Fixture("listing/files.tar"));
  l.FileSpec = {"*"};
  l.ShowEmptyDirs = true;
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names.size(), 6u);
}

namespace {

// A RAR 1.5-4.x block: CRC, type, flags, size and the rest of the fixed part.
std::string RarFile(const std::string& name, const std::string& data, std::uint16_t flags, std::uint32_t attrs,
                    std::uint8_t host) {
  // The fixed part is 2+1+2+2+4+4+1+4+4+1+1+2+4 = 32 bytes, hence 32 plus the name length as
  // header size. The packed and unpacked sizes are both the data length, so the data follows the
  // name unchanged. The CRC field is left zero.
  std::string h;
  Put16(h, 0);
  h.push_back(0x74);
  Put16(h, flags | 0x8000);
  Put16(h, static_cast<std::uint32_t>(32 + name.size()));
  Put32(h, static_cast<std::uint32_t>(data.size()));
  Put32(h, static_cast<std::uint32_t>(data.size()));
  h.push_back(static_cast<char>(host));
  Put32(h, 0x12345678);
  Put32(h, 0x54E84946);  // 2022-07-08 09:10:12
  h.push_back(20);
  h.push_back(0x30);
  Put16(h, static_cast<std::uint32_t>(name.size()));
  Put32(h, attrs);
  return h + name + data;
}

// The fixed part, signature and size field included, is 4+2+5+20+4+2 = 37 bytes, hence the header
// size 37 plus the name length. Both sizes equal the data length, as for a stored member.
std::string BhEntry(const std::string& name, const std::string& data, std::uint32_t attrs) {
  std::string h = "BH\x05\x07";
  Put16(h, static_cast<std::uint32_t>(37 + name.size()));
  h.push_back(0);
  h.push_back(3);
  h.push_back(3);
  h.push_back(0);   // flags
  h.push_back(0);   // method: stored
  Put32(h, 0x54E84946);
  Put32(h, static_cast<std::uint32_t>(data.size()));
  Put32(h, static_cast<std::uint32_t>(data.size()));
  Put32(h, 0);
  Put32(h, attrs);
  Put16(h, 0);
  Put16(h, static_cast<std::uint32_t>(name.size()));
  h.append(2, '\0');
  return h + name + data;
}

}  // namespace

// Formats with no writer on this machine: crafted by their published layouts.
TEST(Lister, CraftedRarAndBhArchives) {
  ScratchDir dir;
  // The main block's stated size 13 equals its 2+1+2+2+6 bytes.
  std::string rar("Rar!\x1a\x07\x00", 7);
  std::string main;
  Put16(main, 0);
  main.push_back(0x73);
  Put16(main, 0);
  Put16(main, 13);
  main.append(6, '\0');
  rar += main;
  rar += RarFile("docs\\a.txt", "alpha", 0, 0x20, 2);
  rar += RarFile("docs", "", 0, 0x10, 2);
  rar += RarFile("unix/dir", "", 0, 0x41ED, 3);
  rar += RarFile("part.bin", "tail", 0x01, 0x20, 2);  // continued from a previous volume
  rar += RarFile("b.bin", "bravo!", 0x04, 0x20, 2);
  rar += std::string("\x00\x00\x7b\x00\x40\x07\x00", 7);
  WriteFile(dir / "x.rar", rar);
  TArcLister l;
  l.SetArchiveFile(dir / "x.rar");
  l.FileSpec = {"*.*"};
  EXPECT_EQ(l.ArcType(), atRar);
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  // Only two names are expected. part.bin is flagged as continued from a previous volume, and docs
  // and unix/dir are left out as folders. The stored backslash comes back as the platform
  // separator.
  EXPECT_EQ(names, (TStrings{Native("docs/a.txt"), "b.bin"}));
  EXPECT_TRUE(l.FindEntry("b.bin"));
  // b.bin was written with flag 0x04 and is expected to list as encrypted with its 6-byte size.
  EXPECT_TRUE(l.Entry().encrypted);
  EXPECT_EQ(l.Entry().unpacked_size, 6);
  EXPECT_EQ(Minutes(l.Entry().date), "2022-07-08 09:10");

  WriteFile(dir / "x.bh", BhEntry("one.txt", "1", 0x20) + BhEntry("sub", "", 0x10) + BhEntry("sub\\two.txt", "22", 0x20));
  TArcLister b;
  b.SetArchiveFile(dir / "x.bh");
  b.FileSpec = {"*.*"};
  EXPECT_EQ(b.ArcType(), atBh);
  ASSERT_TRUE(b.ListMatchingNames(names));
  // The "sub" entry, given attribute 0x10, is not among the names.
  EXPECT_EQ(names, (TStrings{"one.txt", Native("sub/two.txt")}));
  EXPECT_EQ(b.EntrySizeByName(Native("sub/two.txt")), 2);
}

// A header that fails its check ends the walk where the format's own lister
// stops (`arj l`: "Header CRC error!"; lhasa), with what was read before it;
// whole archives of every header level still list completely.
TEST(Lister, AHeaderThatFailsItsCheckEndsTheWalk) {
  // ListMatchingNames still succeeds on a damaged archive and keeps the entries read before the
  // bad header. Damaged fixtures report msgHeaderCrcError exactly once, intact ones never.
  struct Case {
    const char* archive;
    std::vector<std::string> names;
  } cases[] = {
      {"finder/damaged.arj", {"one.txt", "two.txt", "three.txt"}},
      {"finder/damaged_h1.lzh", {"one.txt"}},
      {"finder/damaged_h2.lzh", {"one.txt"}},
      {"arj/m1.arj", {"text.txt", Native("docs/binary.bin"), "empty.txt"}},
      {"lha/h0_lh5.lzh", {"text.txt", Native("docs/binary.bin"), "empty.txt"}},
      {"lha/h1_lh6.lzh", {"text.txt", Native("docs/binary.bin")}},
      {"lha/h2_lh7.lzh", {"text.txt", Native("docs/binary.bin"), "empty.txt"}},
      {"lha/h2_lh5.lzh", {Native("docs/binary.bin")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    TArcLister l;
    l.SetArchiveFile(Fixture(c.archive));
    l.FileSpec = {"*.*"};
    std::vector<int> errors;
    l.OnError = [&](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
      errors.push_back(id);
    };
    TStrings names;
    EXPECT_TRUE(l.ListMatchingNames(names));
    EXPECT_EQ(names, c.names);
    const bool damaged = std::string(c.archive).find("damaged") != std::string::npos;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), msgHeaderCrcError), damaged ? 1 : 0);
  }
}

// Names from today's tools: TAR, GZIP and LHA archives made in a UTF-8 locale
// store UTF-8 names with no flag saying so. The rule ZIP uses decides for
// them too, and the listing and the extraction give the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/arc_lister.h"
#include "archive/messages.h"
#include "archive/stored_name.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"
#include "text/cp1251_utf8.h"

using namespace archive;
using namespace readers_test;

namespace {

// A UTF-8 name as the engine hands it on: UTF-8 on every platform.
std::string Shown(const std::string& utf8) { return utf8; }

// m1.arj with the name of its first file entry (at `at`) replaced.
std::vector<std::uint8_t> ArjWithName(const std::string& name) {
  std::vector<std::uint8_t> arj = FileBytes(Fixture("arj/m1.arj"));
  const std::size_t at = 4 + (arj[2] | (arj[3] << 8)) + 6;  // after the main header
  const std::size_t basic = arj[at + 2] | (arj[at + 3] << 8);
  const std::size_t first = arj[at + 4];
  const std::size_t name_at = at + 4 + first;
  const std::size_t name_end = std::find(arj.begin() + name_at, arj.end(), 0) - arj.begin();
  std::vector<std::uint8_t> header(arj.begin() + at + 4, arj.begin() + name_at);
  header.insert(header.end(), name.begin(), name.end());
  header.insert(header.end(), arj.begin() + name_end, arj.begin() + at + 4 + basic);  // zero, comment, zero
  arj.erase(arj.begin() + at + 4, arj.begin() + at + 4 + basic);
  arj.insert(arj.begin() + at + 4, header.begin(), header.end());
  arj[at + 2] = static_cast<std::uint8_t>(header.size());
  arj[at + 3] = static_cast<std::uint8_t>(header.size() >> 8);
  ResealArjHeader(arj, at);
  return arj;
}

// notes.txt.gz with its stored name replaced.
std::vector<std::uint8_t> GzipWithName(const std::string& name) {
  std::vector<std::uint8_t> gz = FileBytes(Fixture("gzip/notes.txt.gz"));
  const auto end = std::find(gz.begin() + 10, gz.end(), 0);
  gz.erase(gz.begin() + 10, end);
  gz.insert(gz.begin() + 10, name.begin(), name.end());
  return gz;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(host_path::FromNarrow(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file below `dir`, relative. On Windows the walk goes through the
// "\\?\" form, so a path past 260 characters is listed too.
std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> out;
#ifdef _WIN32
  const std::filesystem::path root(L"\\\\?\\" + host_path::FromNarrow(dir).wstring());
#else
  const std::filesystem::path root = host_path::FromNarrow(dir);
#endif
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) {
      const std::string rel = host_path::ToNarrow(e.path().lexically_relative(root));
      out.push_back(rel);
    }
  return out;
}

}  // namespace

TEST(StoredNames, Utf8NamesOfTarGzipAndLha) {
  const std::string report = Shown("\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt");  // "отчёт.txt"
  const std::string oem = Shown("\xD0\xBE\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.txt");     // "отчет.txt", OEM 866 bytes
  struct Case {
    const char* fixture;
    std::string name;
  } cases[] = {
      {"names/utf8.tar", report},
      {"names/utf8.txt.gz", report},
      {"names/utf8.lzh", report},
      {"names/oem.tar", oem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TArcLister l;
    l.SetArchiveFile(Fixture(c.fixture));
    l.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(l.ListMatchingNames(names));
    EXPECT_EQ(names, TStrings{c.name});
    auto x = ExtractorFor(Fixture(c.fixture));
    ASSERT_TRUE(x);
    TempFolder dir;
    RunResult r = ExtractAll(*x, Fixture(c.fixture), dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.verdicts.count(c.name));
    EXPECT_TRUE(Exists(dir.File(c.name)));
  }
}

// The one rule: well-formed UTF-8 with multi-byte sequences whose every
// character Windows-1251 holds; OEM words that happen to be well-formed UTF-8
// decode to far-away scripts and stay OEM; plain ASCII is no UTF-8 claim.
TEST(StoredNames, TodaysUtf8Rule) {
  EXPECT_TRUE(IsTodaysUtf8Name("\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt"));
  EXPECT_TRUE(IsTodaysUtf8Name(std::string("\xD0\xB0.txt\0junk", 10)));  // up to the first zero
  EXPECT_FALSE(IsTodaysUtf8Name("report.txt"));
  EXPECT_FALSE(IsTodaysUtf8Name("\xAE\xE2\xE7\xA5\xE2.txt"));          // OEM 866, not well-formed
  EXPECT_FALSE(IsTodaysUtf8Name("\xE4\xB8\xAD.txt"));                  // well-formed, no Windows-1251 letter
  EXPECT_FALSE(IsTodaysUtf8Name("\xC3\x28.txt"));                      // broken sequence
}

// Names past 255 bytes are kept whole: listed as stored, never cut into
// another name (a cut on "/" would make a file a folder entry). A name the
// file system cannot hold is reported where it is written, and nothing else
// takes its place.
TEST(StoredNames, LongNamesOfGzipAndArjAreKeptWhole) {
  const std::string too_long = std::string(252, 'q') + ".txt";  // one component of 256 bytes
  const std::string deep = std::string(254, 'd') + "/in.txt";    // the cut at 255 fell on "/"
  std::string deep_shown = deep;
  std::replace(deep_shown.begin(), deep_shown.end(), '/', os::kPathSeparator);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* file;
    std::string listed;
    bool fits;
  } cases[] = {
      {"ARJ, 256 bytes", ArjWithName(too_long), "long.arj", too_long, false},
      {"ARJ, a folder of 254 bytes", ArjWithName(deep), "deep.arj", deep_shown, true},
      {"GZIP, 256 bytes", GzipWithName(too_long), "long.gz", too_long, false},
      {"GZIP, a folder of 254 bytes", GzipWithName(deep), "deep.gz", deep_shown, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    WriteBytes(dir.File(c.file), c.bytes);
    TArcLister l;
    l.SetArchiveFile(dir.File(c.file));
    l.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(l.ListMatchingNames(names));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], c.listed);
    auto x = ExtractorFor(dir.File(c.file));
    ASSERT_TRUE(x);
    TempFolder out;
    x->CreateStoredDirs = true;
    RunResult r = ExtractAll(*x, dir.File(c.file), out.Dir());
    const std::vector<std::string> files = FilesBelow(out.Dir());
#ifdef _WIN32
    // Unpacking on Windows stops at the plain path limit: a 254-character
    // folder below the temporary folder is past it. Only the listing and
    // "nothing under a cut name" hold there.
    const bool unpacks_long_folders = false;
#else
    const bool unpacks_long_folders = true;
#endif
    if (c.fits) {
      if (unpacks_long_folders) {
        EXPECT_TRUE(std::find(files.begin(), files.end(), c.listed) != files.end());
      }
    } else {
      EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), msgOpenError), r.errors.end());
      EXPECT_FALSE(std::find(files.begin(), files.end(), c.listed) != files.end());
    }
    // Nothing under a cut name.
    for (const std::string& f : files) EXPECT_TRUE(f == c.listed || f.find('q') == std::string::npos) << f;
  }
}

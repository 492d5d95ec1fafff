// Names from today's tools: TAR, GZIP and LHA archives made in a UTF-8 locale
// store UTF-8 names with no flag saying so. The rule ZIP uses decides for
// them too, and the listing and the extraction give the same name.
#include <gtest/gtest.h>

#include "archive/arc_lister.h"
#include "archive/stored_name.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"
#include "text/cp1251_utf8.h"

using namespace archive;
using namespace readers_test;

namespace {

// A UTF-8 name as the engine hands it on: UTF-8 on every platform.
std::string Shown(const std::string& utf8) { return utf8; }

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

// A GZIP member is extracted by the name its listing shows, also where the
// output name differs (a text-flagged member, a stored ".tgz" name).
#include <gtest/gtest.h>

#include "archive/arc_lister.h"
#include "archive/gzip/un_gzip.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

TEST(GzipNames, TheListedNameSelectsTheMember) {
  const struct {
    const char* archive;
    const char* output;
  } cases[] = {{"gzip/flagtext.gz", "notes.txt.txt"},
               {"gzip/named.tgz.gz", "x.tar"},
               {"gzip/notes.txt.gz", "notes.txt"},
               {"gzip/noname.gz", "noname"},
               {"compress/text.txt.Z", "text.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    TArcLister lister;
    lister.SetArchiveFile(Fixture(c.archive));
    lister.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(lister.ListMatchingNames(names));
    ASSERT_EQ(names.size(), 1u);
    TempFolder out;
    TUnGZip x;
    x.SetArchiveFile(Fixture(c.archive));
    x.FileSpec = {names[0]};
    x.SetExtractDir(out.Dir());
    EXPECT_EQ(x.Extract(), 1) << names[0];
    EXPECT_TRUE(Exists(out.File(c.output)));
  }
}

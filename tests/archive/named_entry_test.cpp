// The entry a name stands for when it is the only mask: the lookup of size
// and date and the extraction with NamedEntryOnly take the same entry.
#include "archive/named_entry.h"

#include <gtest/gtest.h>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "os/path.h"
#include "tests/archive/archive_test_util.h"

using namespace archive;
using namespace archive_test;

namespace {

std::string Native(std::string name) {
  for (char& c : name)
    if (c == '/') c = os::kPathSeparator;
  return name;
}

// Extracts with `name` as the only mask and NamedEntryOnly; the files written.
std::vector<std::string> ExtractNamed(const std::string& archive, const std::string& name,
                                      const ScratchDir& out, bool named_only = true) {
  TArcLister lister;
  lister.SetArchiveFile(archive);
  auto x = CreateExtractor(lister.ArcType());
  CopyDetection(lister, *x);
  x->SetArchiveFile(lister.ArchiveFile());
  x->FileSpec = {name};
  x->NamedEntryOnly = named_only;
  x->UseStoredDirs = false;
  x->SetExtractDir(out.Path());
  x->Extract();
  return ListFiles(out.Path());
}

}  // namespace

TEST(NamedEntry, FitOfName) {
  EXPECT_EQ(FitOfName("a.txt", "a.txt"), NameFit::kExact);
  EXPECT_EQ(FitOfName("docs/a.txt", "docs\\a.txt"), NameFit::kExact);
  EXPECT_EQ(FitOfName("A.txt", "a.txt"), NameFit::kOtherCase);
  EXPECT_EQ(FitOfName("docs/a.txt", "a.txt"), NameFit::kMask);
  EXPECT_EQ(FitOfName("a.txt", "a.tx"), NameFit::kMask);
}

TEST(NamedEntry, LookupAndExtractionTakeTheSameEntry) {
  ScratchDir dir;
  WriteFile(dir / "names.zip", BuildZip({{"sub/a.txt", "in a folder"},
                                         {"A.txt", "upper"},
                                         {"a.txt", "lower"},
                                         {"a.txt", "lower, again"},
                                         {"b/b.txt", "bb"}}));
  struct Case {
    const char* name;
    const char* data;
  } cases[] = {
      {"a.txt", "lower, again"},   // stored under that name twice: the later
      {"A.txt", "upper"},          // the exact capitals before other capitals
      {"A.TXT", "lower, again"},   // only other capitals: the last of them
      {"sub/a.txt", "in a folder"},
      {"b.txt", "bb"},             // no entry of that name: the one the mask reaches
  };
  TArcLister lister;
  lister.SetArchiveFile(dir / "names.zip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lister.EntrySizeByName(Native(c.name)), static_cast<std::int64_t>(std::string(c.data).size()));
    ScratchDir out;
    std::vector<std::string> files = ExtractNamed(dir / "names.zip", Native(c.name), out);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadFile(out / files[0]), c.data);
  }
  // Without NamedEntryOnly the name is a mask like any other: the entry in
  // the folder is extracted too.
  ScratchDir out;
  TArcLister l2;
  l2.SetArchiveFile(dir / "names.zip");
  auto x = CreateExtractor(l2.ArcType());
  CopyDetection(l2, *x);
  x->SetArchiveFile(l2.ArchiveFile());
  x->FileSpec = {"a.txt"};
  x->SetExtractDir(out.Path());
#ifdef _WIN32
  // "a.txt" would be the file "A.txt" is: both of its entries are reported.
  EXPECT_EQ(x->Extract(), 2);
  EXPECT_EQ(ReadFile(out / "A.txt"), "upper");
#else
  EXPECT_EQ(x->Extract(), 4);
#endif
  EXPECT_EQ(ReadFile(out / "sub/a.txt"), "in a folder");
}

// The search unpacks RAR archives through the RAR library and finds text in
// their members; a cabinet is never unpacked by the search.
#include <gtest/gtest.h>

#include "archive/external/external_libraries.h"
#include "engine/search_engine.h"
#include "engine/search_host.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

namespace {

class Rows : public engine::SearchHost {
 public:
  std::vector<std::string> captions;
  void AddResultRow(const engine::ResultItem& item) override { captions.push_back(item.Caption); }
  void Wait(int) override {}
};

TEST(RarSearch, TheSearchFindsTextInsideARar) {
  const std::string sample = readers_test::Shared("rar/Rar5.rar");
  if (!readers_test::Exists(sample)) GTEST_SKIP() << "../shared/fixtures/rar is absent: RAR search not tested";
  const archive::ExternalLibrariesScope libraries;
  if (!archive::RarLibraryEntries())
    GTEST_SKIP() << "unrar3.dll is not beside the test program: the search into RAR not tested";

  readers_test::TempFolder tree;
  std::string bytes;
  ASSERT_TRUE(os::ReadWholeFile(sample, bytes));
  ASSERT_TRUE(os::WriteWholeFile(tree.File("old.rar"), bytes));
  Rows host;
  engine::SearchEngine search{host};
  search.Request.Folders = {tree.Dir().substr(0, tree.Dir().size() - 1)};
  search.Request.Query = "Collections";
  search.Request.Subfolders = true;
  search.Request.Archives = true;
  ASSERT_TRUE(search.bFindClick());
  const std::string sep(1, os::kPathSeparator);
  // The text member has a Cyrillic name: "тест.txt".
  EXPECT_EQ(host.captions, std::vector<std::string>{"old.rar <" + sep + "тест.txt>"});
  EXPECT_EQ(search.FilesExtracted, 3);
  EXPECT_TRUE(search.ErrorList.empty());
}

}  // namespace

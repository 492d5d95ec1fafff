// Extraction of the selected rows into a chosen folder, the two messages and
// the count rule; opening an archive and showing its properties; browsing
// for the search folder.
#include <gtest/gtest.h>

#include <fstream>

#include "finder/form1.h"
#include "varnel_harness.h"
#include "os/fs_write.h"
#include "os/win32_long_path.h"

namespace {

using namespace varnel_test;

// Each test gets a fresh scratch folder whose tree holds finder.zip and dup.zip, an empty out
// folder, a form keeping its settings file in that scratch folder, and a hooked shell that records
// browse titles, initial folders, messages, captions and verbs, and answers every folder browser
// with browse_result. Members are built in declaration order, so scratch_ exists before form_
// takes its path from it.
class ExtractTest : public ::testing::Test {
 protected:
  ExtractTest() : scratch_("extract"), form_(scratch_.Path() + "Varnel.ini") {
    scratch_.MakeFolder("tree");
    scratch_.MakeFolder("out");
    scratch_.CopyFixture(FixturePath("finder/finder.zip"), "tree\\finder.zip");
    scratch_.CopyFixture(FixturePath("finder/dup.zip"), "tree\\dup.zip");
    tree_ = scratch_.Path() + "tree\\";
    out_ = scratch_.Path() + "out";
  }

  // Fills the folder and mask boxes and presses the search button; the tests read the list right
  // after this returns.
  void Search(const std::string& mask) {
    form_.Edit2.SetPathText(tree_);
    form_.Edit1.SetText(mask);
    form_.Button1Click();
  }
  // Selects the rows of the entry `name` from archive `archive`.
  void SelectRow(const std::string& name, const std::string& archive) {
    // The archive column holds the full path, so it is matched against tree_ plus the bare archive
    // name. Every matching row is selected, and earlier selections stay, so calls add up.
    std::vector<Row> rows = ReadRows(form_.ListView1.Handle());
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].name == name && rows[i].archive == tree_ + archive)
        form_.ListView1.SetSelected(static_cast<int>(i), true);
  }

  ScratchFolder scratch_;
  finder::TForm1 form_;
  HookedShell shell_;
  std::string tree_, out_;
};

TEST_F(ExtractTest, WritesTheSelectedEntriesWithoutStoredFoldersAndCountsRows) {
  Search("*.*");
  SelectRow("docs\\readme.txt", "finder.zip");
  SelectRow("big.bin", "finder.zip");
  SelectRow("empty.txt", "finder.zip");
  // LastExtractDir below shows that a trailing backslash is appended to a chosen folder that lacks
  // one.
  shell_.answers.browse_result = out_;   // chosen without the trailing "\"
  form_.mExtractClick();
  ASSERT_EQ(shell_.answers.browse_titles.size(), 1u);
  EXPECT_EQ(shell_.answers.browse_titles[0], W("Выберите папку для извлечения файлов:"));
  // With no earlier extraction the browser opens at the drive root.
  EXPECT_EQ(shell_.answers.browse_initials[0], "C:\\");
  EXPECT_EQ(form_.LastExtractDir, out_ + "\\");
  EXPECT_EQ(ReadFile(out_ + "\\readme.txt"), "docs readme, the nested one\n");
  EXPECT_EQ(ReadFile(out_ + "\\big.bin"), std::string(1234567, '\0'));
  EXPECT_TRUE(FileExists(out_ + "\\empty.txt"));
  EXPECT_FALSE(FileExists(out_ + "\\docs\\readme.txt"));
  ASSERT_EQ(shell_.answers.messages.size(), 1u);
  EXPECT_EQ(shell_.answers.messages[0], W("Извлечено файлов: 3"));
}

// Both rows write out\readme.txt, so the row extracted later in list order wins, yet each row
// counts. List order depends on the file system, so the test finds which archive's row comes
// second instead of assuming it.
TEST_F(ExtractTest, SameNameFromTwoArchivesReplacesTheFirstAndCountsTwo) {
  scratch_.CopyFixture(FixturePath("finder/other.zip"), "tree\\other.zip");
  Search("readme.txt");
  SelectRow("readme.txt", "finder.zip");
  SelectRow("readme.txt", "other.zip");
  ASSERT_EQ(form_.ListView1.SelectedCount(), 2);
  // NextSelected(from) returns the first selected index at or after from: with rows 4 and 7
  // selected, NextSelected(0) is 4 and NextSelected(5) is 7.
  int second = form_.ListView1.NextSelected(form_.ListView1.NextSelected(0) + 1);
  bool other_last = ReadRows(form_.ListView1.Handle())[second].archive == tree_ + "other.zip";
  // A choice already ending in a backslash gets no second one.
  shell_.answers.browse_result = out_ + "\\";
  form_.mExtractClick();
  EXPECT_EQ(ReadFile(out_ + "\\readme.txt"), other_last ? "another readme\n" : "top readme\n");
  EXPECT_EQ(shell_.answers.messages, std::vector<std::string>{W("Извлечено файлов: 2")});
  EXPECT_EQ(form_.LastExtractDir, out_ + "\\");
}

TEST_F(ExtractTest, AnArchiveWithoutExtractorEndsTheRunWithItsMessage) {
  std::string ha = SharedFixturePath("ha/asc.ha");
  // The HA sample lives with the shared archives; the test is skipped rather than failed when they
  // are absent.
  if (!FileExists(ha)) GTEST_SKIP() << "the shared sample archives are not here: " << ha;
  scratch_.CopyFixture(ha, "tree\\b-asc.ha");
  Search("*.*");
  // List order: whatever the file system gives; select one row of finder.zip,
  // every row of the HA archive, then rows after it are not reached.
  std::vector<Row> rows = ReadRows(form_.ListView1.Handle());
  int ha_rows = 0;
  // The bool comparison adds 1 for each row from the HA archive.
  for (const Row& r : rows) ha_rows += r.archive == tree_ + "b-asc.ha";
  ASSERT_GT(ha_rows, 0) << "the HA archive is listed";
  SelectRow("readme.txt", "finder.zip");
  SelectRow("NOEXT", "finder.zip");
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].archive == tree_ + "b-asc.ha") form_.ListView1.SetSelected(static_cast<int>(i), true);
  shell_.answers.browse_result = out_;
  // Extraction walks the selection in list order and stops at the first HA row: one message naming
  // that archive, then the count of rows written before it.
  form_.mExtractClick();
  // The finder.zip rows before the HA row count; the message names the archive.
  int zip_rows_before = 0;
  // Recomputes that count from the rows read before extraction, walking the selection in list
  // order and stopping at the first HA row.
  for (int i = form_.ListView1.NextSelected(0); i >= 0; i = form_.ListView1.NextSelected(i + 1)) {
    if (rows[i].archive == tree_ + "b-asc.ha") break;
    ++zip_rows_before;
  }
  ASSERT_EQ(shell_.answers.messages.size(), 2u);
  EXPECT_EQ(shell_.answers.messages[0],
            P("b-asc.ha: встроенные средства не поддерживают этот тип архивов."));
  EXPECT_EQ(shell_.answers.messages[1], W("Извлечено файлов: ") + std::to_string(zip_rows_before));
  EXPECT_EQ(shell_.answers.captions[0], W("Поиск файлов в архивах"));
}

TEST_F(ExtractTest, ArchiveGoneSinceTheSearchIsReportedAsUnsupported) {
  Search("*.*");
  SelectRow("same.txt", "dup.zip");
  ::DeleteFileW(os::WidePath((tree_ + "dup.zip")).c_str());
  shell_.answers.browse_result = out_;
  form_.mExtractClick();
  ASSERT_EQ(shell_.answers.messages.size(), 2u);
  EXPECT_EQ(shell_.answers.messages[0],
            P("dup.zip: встроенные средства не поддерживают этот тип архивов."));
  EXPECT_EQ(shell_.answers.messages[1], W("Извлечено файлов: 0"));
}

TEST_F(ExtractTest, CancellingTheBrowserChangesNothing) {
  Search("*.*");
  // With no row selected the command returns before the browser opens.
  form_.mExtractClick();  // nothing selected: not even the browser
  EXPECT_TRUE(shell_.answers.browse_titles.empty());
  SelectRow("NOEXT", "finder.zip");
  form_.LastExtractDir = "D:\\Out\\";
  // An empty browse result stands for Cancel: no messages, and LastExtractDir is kept.
  shell_.answers.browse_result = "";
  form_.mExtractClick();
  // The browser opens at LastExtractDir without its trailing backslash.
  EXPECT_EQ(shell_.answers.browse_initials, std::vector<std::string>{"D:\\Out"});
  EXPECT_EQ(form_.LastExtractDir, "D:\\Out\\");
  EXPECT_TRUE(shell_.answers.messages.empty());
}

TEST_F(ExtractTest, ARowWhoseEntryIsGoneIsNotCountedAndKeepsTheFileThere) {
  Search("*.*");
  SelectRow("NOEXT", "finder.zip");
  // The archive is replaced by one without that entry after the search.
  ::CopyFileW(os::WidePath(FixturePath("finder/dup.zip")).c_str(), os::WidePath((tree_ + "finder.zip")).c_str(), FALSE);
  ASSERT_TRUE(os::WriteWholeFile(out_ + "\\NOEXT", "the user's own file"));
  shell_.answers.browse_result = out_;
  form_.mExtractClick();
  // The failure gets its own message after the count: the number not extracted, then one line per
  // row with name, dash and archive path. A file of the same name already in the target folder is
  // left untouched.
  EXPECT_EQ(shell_.answers.messages,
            (std::vector<std::string>{W("Извлечено файлов: 0"),
                                      P("Не извлечено файлов: 1\nNOEXT — ") + tree_ + "finder.zip"}));
  EXPECT_EQ(ReadFile(out_ + "\\NOEXT"), "the user's own file");
}

// Five rows, among them an enciphered ZIP entry, a garbled ARJ entry and an
// entry cut short by a truncated archive: after the count, a second message
// names the rows that failed, in list order, and the partial file kept.
TEST_F(ExtractTest, RowsThatFailedAreNamedAfterTheCount) {
  scratch_.CopyFixture(FixturePath("finder/secret.zip"), "tree\\secret.zip");
  scratch_.CopyFixture(FixturePath("arj/garbled.arj"), "tree\\garbled.arj");
  scratch_.CopyFixture(FixturePath("finder/cut.zip"), "tree\\cut.zip");
  Search("*.*");
  SelectRow("readme.txt", "secret.zip");
  SelectRow("text.txt", "garbled.arj");
  SelectRow("long.txt", "cut.zip");
  SelectRow("first.txt", "cut.zip");
  SelectRow("NOEXT", "finder.zip");
  ASSERT_EQ(form_.ListView1.SelectedCount(), 5);
  std::vector<Row> rows = ReadRows(form_.ListView1.Handle());
  std::string failed;
  // Builds the expected failure text in list order, skipping first.txt and NOEXT, which succeed.
  // Each failed row adds a newline, its name, a dash and its archive; long.txt also names the
  // partial file kept after the CRC error.
  for (int i = form_.ListView1.NextSelected(0); i >= 0; i = form_.ListView1.NextSelected(i + 1)) {
    const Row& r = rows[static_cast<size_t>(i)];
    if (r.name == "first.txt" || r.name == "NOEXT") continue;
    failed += "\n" + r.name + P(" — ") + r.archive;
    if (r.name == "long.txt") failed += P(" (ошибка CRC, файл оставлен: ") + out_ + "\\long.txt)";
  }
  shell_.answers.browse_result = out_;
  form_.mExtractClick();
  ASSERT_EQ(shell_.answers.messages.size(), 2u);
  EXPECT_EQ(shell_.answers.messages[0], W("Извлечено файлов: 2"));
  EXPECT_EQ(shell_.answers.messages[1], P("Не извлечено файлов: 3") + failed);
  EXPECT_EQ(shell_.answers.captions[1], W("Поиск файлов в архивах"));
  // The partial file stays; the enciphered and garbled entries wrote nothing.
  EXPECT_EQ(ReadFile(out_ + "\\long.txt").size(), 1000u);
  EXPECT_FALSE(FileExists(out_ + "\\readme.txt"));
  EXPECT_FALSE(FileExists(out_ + "\\text.txt"));
  EXPECT_EQ(ReadFile(out_ + "\\first.txt"), "first\n");
}

// Rows of one name stored twice, and of one file name in two folders: each
// row writes the entry it shows.
TEST_F(ExtractTest, TheRowExtractedIsTheFileShown) {
  scratch_.CopyFixture(FixturePath("finder/twice.tar"), "tree\\twice.tar");
  scratch_.CopyFixture(FixturePath("finder/nested_first.zip"), "tree\\nested_first.zip");
  Search("*.txt");
  std::vector<Row> rows = ReadRows(form_.ListView1.Handle());
  const struct {
    const char* name;
    const char* archive;
    const char* size;
    const char* data;
  } cases[] = {{"abc.txt", "twice.tar", "23", "the second abc, longer\n"},
               {"readme.txt", "nested_first.zip", "11", "top readme\n"},
               {"docs\\readme.txt", "nested_first.zip", "28", "docs readme, the nested one\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.name;
    // Keeps the part after the last backslash: "docs\readme.txt" gives "readme.txt"; for "abc.txt"
    // find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is kept.
    file = file.substr(file.find_last_of('\\') + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].name != c.name || rows[i].archive != tree_ + c.archive) continue;
      EXPECT_EQ(rows[i].size, c.size);
      ::DeleteFileW(os::WidePath((out_ + "\\" + file)).c_str());
      // Clears the whole selection so each extraction writes exactly one row.
      for (int k = form_.ListView1.NextSelected(0); k >= 0; k = form_.ListView1.NextSelected(k + 1))
        form_.ListView1.SetSelected(k, false);
      form_.ListView1.SetSelected(static_cast<int>(i), true);
      shell_.answers.browse_result = out_;
      form_.mExtractClick();
      EXPECT_EQ(ReadFile(out_ + "\\" + file), c.data);
    }
  }
  for (const std::string& m : shell_.answers.messages) EXPECT_EQ(m, W("Извлечено файлов: 1"));
  // Every row of a matching name is extracted on its own, so twice.tar's two abc.txt rows give two
  // runs.
  EXPECT_EQ(shell_.answers.messages.size(), 4u);  // both rows of abc.txt, the two readme rows
}

TEST_F(ExtractTest, DoubleClickAndMenuItemRunTheExtraction) {
  Search("NOEXT");
  form_.ListView1.SetSelected(0, true);
  shell_.answers.browse_result = out_;
  // The notification is sent to Panel1, the parent of the list, with the list's handle and id as
  // its source, as a real double-click would arrive.
  NMHDR click{form_.ListView1.Handle(), static_cast<UINT_PTR>(form_.ListView1.Id()),
              static_cast<UINT>(NM_DBLCLK)};
  ::SendMessageA(form_.Panel1.Handle(), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
  form_.mExtract->Click();
  form_.Button5.Click();
  // The double-click, the menu item and Button5 each run one extraction of the same row, giving
  // three count messages.
  EXPECT_EQ(shell_.answers.messages.size(), 3u);
  EXPECT_EQ(ReadFile(out_ + "\\NOEXT"), "no extension\n");
}

TEST_F(ExtractTest, OpenAndPropertiesAskTheShellForTheFirstSelectedRowsArchive) {
  Search("*.*");
  form_.mOpenClick();
  form_.mPropertyClick();
  // With nothing selected neither command asks the shell for anything.
  EXPECT_TRUE(shell_.answers.verbs.empty());
  SelectRow("same.txt", "dup.zip");
  SelectRow("NOEXT", "finder.zip");
  // The first selected row in list order decides which archive both commands act on; verbs are
  // recorded as "verb|path".
  std::string first = ReadRows(form_.ListView1.Handle())[form_.ListView1.NextSelected(0)].archive;
  form_.mOpenClick();
  form_.mPropertyClick();
  EXPECT_EQ(shell_.answers.verbs,
            (std::vector<std::string>{"open|" + first, "properties|" + first}));
}

TEST_F(ExtractTest, BrowsingForTheSearchFolder) {
  form_.Edit2.SetPathText("D:\\Data\\");
  shell_.answers.browse_result = "";
  form_.Button4Click();
  // Cancel leaves the search folder as it was.
  EXPECT_EQ(form_.Edit2.PathText(), "D:\\Data\\");
  shell_.answers.browse_result = "E:\\New";
  form_.Button4Click();
  // A chosen folder gets a trailing backslash.
  EXPECT_EQ(form_.Edit2.PathText(), "E:\\New\\");
  form_.Edit2.SetPathText("C:\\");
  shell_.answers.browse_result = "C:\\";
  form_.Button4Click();
  // A drive root already ends in a backslash and is kept as it is.
  EXPECT_EQ(form_.Edit2.PathText(), "C:\\");
  EXPECT_EQ(shell_.answers.browse_titles[0], W("Выберите папку для поиска:"));
  // The browser opens at the current folder without its trailing backslash, except at a drive
  // root, which keeps it.
  EXPECT_EQ(shell_.answers.browse_initials,
            (std::vector<std::string>{"D:\\Data", "D:\\Data", "C:\\"}));
}

}  // namespace

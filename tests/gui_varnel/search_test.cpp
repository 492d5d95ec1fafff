// The search: rows from every archive below the folder, the counters, the
// states, Stop and closing in the middle, and bad input on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "finder/form1.h"
#include "varnel_harness.h"
#include "os/win32_long_path.h"

namespace {

using namespace varnel_test;

// finder.zip and a text file on top; a subfolder with dup.zip and finder.tar;
// an empty subfolder.
class SearchTest : public ::testing::Test {
 protected:
  // Builds four files in two folders: finder.zip and notarchive.txt on top, dup.zip and finder.tar
  // in sub, and an empty folder, so a full search counts 4 files. tree_ has no trailing backslash.
  SearchTest() : scratch_("search"), form_(scratch_.Path() + "Varnel.ini") {
    scratch_.MakeFolder("tree");
    scratch_.MakeFolder("tree\\sub");
    scratch_.MakeFolder("tree\\empty");
    scratch_.CopyFixture(FixturePath("finder/finder.zip"), "tree\\finder.zip");
    scratch_.CopyFixture(FixturePath("finder/notarchive.txt"), "tree\\notarchive.txt");
    scratch_.CopyFixture(FixturePath("finder/dup.zip"), "tree\\sub\\dup.zip");
    scratch_.CopyFixture(FixturePath("finder/finder.tar"), "tree\\sub\\finder.tar");
    tree_ = scratch_.Path() + "tree";
  }

  // Counts rows per archive path; a map makes the comparison independent of row order.
  std::map<std::string, int> RowsPerArchive() {
    std::map<std::string, int> count;
    for (const Row& row : ReadRows(form_.ListView1.Handle())) ++count[row.archive];
    return count;
  }

  // Declared before form_, so the scratch folder exists when the form is built with its settings
  // file.
  ScratchFolder scratch_;
  finder::TForm1 form_;
  std::string tree_;
};

// With the default mask, panel 0 counts files seen, which is 4 because the empty folder adds none,
// and panel 1 counts rows: 5 + 2 + 4 = 11.
TEST_F(SearchTest, ListsEveryMatchingEntryWithItsSizeDateAndArchive) {
  form_.Edit2.SetPathText(tree_);
  form_.Button1Click();
  HWND status = form_.StatusBar1.Handle();
  EXPECT_EQ(StatusText(status, 0), "4");
  EXPECT_EQ(StatusText(status, 1), "11");
  EXPECT_EQ(StatusText(status, 2), W("Поиск завершен"));
  EXPECT_TRUE(form_.Button1.Enabled());
  EXPECT_FALSE(form_.Searching);
  std::string zip = tree_ + "\\finder.zip";
  std::map<std::string, int> expected = {
      {zip, 5}, {tree_ + "\\sub\\dup.zip", 2}, {tree_ + "\\sub\\finder.tar", 4}};
  EXPECT_EQ(RowsPerArchive(), expected);

  // Rows from finder.zip are checked by position, so this also fixes the order in which the zip's
  // entries are listed.
  std::vector<Row> rows = ReadRows(form_.ListView1.Handle());
  std::vector<Row> from_zip;
  for (const Row& r : rows)
    if (r.archive == zip) from_zip.push_back(r);
  ASSERT_EQ(from_zip.size(), 5u);
  const char* names[] = {"readme.txt", "docs\\readme.txt", "NOEXT", "big.bin", "empty.txt"};
  // Sizes are shown with space-grouped thousands, so 1234567 appears as "1 234 567".
  const char* sizes[] = {"11", "28", "13", "1 234 567", "0"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(from_zip[i].name, names[i]);
    if (sizes[i]) {
      EXPECT_EQ(from_zip[i].size, sizes[i]) << i;
    }
  }
  // The system's short date and long time; no time at midnight (Russian locale under Wine).
  EXPECT_EQ(from_zip[2].date, "03.02.2001 04:05:06");
  EXPECT_EQ(from_zip[4].date, "03.02.2001");
}

// The trailing backslash is accepted as well. Without subfolders only finder.zip and
// notarchive.txt are seen (2 files), and only the zip gives rows.
TEST_F(SearchTest, WithoutSubfoldersOnlyTheFolderItself) {
  form_.Edit2.SetPathText(tree_ + "\\");
  form_.CheckBox1.SetChecked(false);
  form_.Button1Click();
  EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 0), "2");
  EXPECT_EQ(RowsPerArchive(), (std::map<std::string, int>{{tree_ + "\\finder.zip", 5}}));
}

// Every case runs a new search on the same form, so each count also shows that the previous rows
// were dropped. "readme.txt" and "*readme.txt" differ by one row; "zzz" gives none.
TEST_F(SearchTest, MaskPicksEntriesByTheirWholeStoredName) {
  const std::pair<const char*, int> cases[] = {
      // ZIP central directories match the file-name part of a mask without folders.
      {"readme.txt", 3}, {"*readme.txt", 4}, {"same.txt", 2}, {"*.", 2}, {"zzz", 0}};
  for (auto& [mask, rows] : cases) {
    form_.Edit2.SetPathText(tree_);
    form_.Edit1.SetText(mask);
    form_.Button1Click();
    EXPECT_EQ(form_.ListView1.Count(), rows) << mask;
    EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 1), std::to_string(rows)) << mask;
  }
}

// The first search fills 11 rows to show that a search of a missing folder leaves them.
TEST_F(SearchTest, AMissingFolderDoesNothing) {
  form_.Edit2.SetPathText(tree_);
  form_.Button1Click();
  ASSERT_EQ(form_.ListView1.Count(), 11);
  form_.Edit2.SetPathText(tree_ + "\\no-such-folder");
  form_.Button1Click();
  EXPECT_EQ(form_.ListView1.Count(), 11);  // rows stay until the next search
  EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 2), W("Поиск завершен"));
}

// Stop is posted at the first row insert and handled only after that insert ends, so exactly one
// row remains.
TEST_F(SearchTest, StopWhileRowsAreAddedKeepsThatRowAndNoMore) {
  form_.Edit2.SetPathText(tree_);
  {
    MessageTrigger stop(form_.ListView1.Handle(), LVM_INSERTITEMW,
                        [this] { PostClick(form_, form_.Button3); });
    form_.Button1Click();
    EXPECT_TRUE(stop.Fired());
  }
  EXPECT_TRUE(form_.Stopped);
  EXPECT_EQ(form_.ListView1.Count(), 1);
  HWND status = form_.StatusBar1.Handle();
  EXPECT_EQ(StatusText(status, 1), "1");
  EXPECT_EQ(StatusText(status, 2), W("Поиск остановлен"));
  // At least the archive holding the kept row was counted, and not all four files were reached.
  int files = std::stoi(StatusText(status, 0));
  EXPECT_GE(files, 1);
  EXPECT_LT(files, 4);
  // The next search clears the flag and the rows.
  form_.Button1Click();
  EXPECT_EQ(form_.ListView1.Count(), 11);
  EXPECT_EQ(StatusText(status, 2), W("Поиск завершен"));
}

// The first status update posts WM_CLOSE. Closing stops the search, hides the window and writes
// the folder and mask to the settings file.
TEST_F(SearchTest, ClosingDuringASearchStopsItAndWritesTheSettings) {
  form_.Edit2.SetPathText(tree_);
  form_.Edit1.SetText("*.txt");
  {
    MessageTrigger close(form_.StatusBar1.Handle(), SB_SETTEXTW,
                         [this] { ::PostMessageA(form_.Handle(), WM_CLOSE, 0, 0); });
    form_.Button1Click();
  }
  EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 2), W("Поиск остановлен"));
  EXPECT_FALSE(::IsWindowVisible(form_.Handle()));
  std::string ini = scratch_.Path() + "Varnel.ini";
  EXPECT_EQ(IniValue(ini, "ScanDir"), tree_);
  EXPECT_EQ(IniValue(ini, "FileName"), "*.txt");
}

// The second click arrives while a search runs and is ignored, so the totals stay those of one
// search: 11 rows and 4 files.
TEST_F(SearchTest, ASecondSearchWhileOneRunsIsIgnored) {
  form_.Edit2.SetPathText(tree_);
  {
    MessageTrigger again(form_.ListView1.Handle(), LVM_INSERTITEMW,
                         [this] { PostClick(form_, form_.Button1); });
    form_.Button1Click();
  }
  EXPECT_EQ(form_.ListView1.Count(), 11);
  EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 0), "4");
}

// Menu items are only enabled inside PopupMenu1Popup, so it is called again after the selection
// changes, while Button5 follows the selection at once.
TEST_F(SearchTest, SelectionEnablesExtractAndTheMenu) {
  form_.Edit2.SetPathText(tree_);
  form_.Button1Click();
  form_.PopupMenu1Popup();
  EXPECT_FALSE(form_.Button5.Enabled());
  EXPECT_FALSE(form_.mExtract->Enabled());
  form_.ListView1.SetSelected(2, true);
  EXPECT_TRUE(form_.Button5.Enabled());
  form_.PopupMenu1Popup();
  EXPECT_TRUE(form_.mExtract->Enabled());
  EXPECT_TRUE(form_.mOpen->Enabled());
  EXPECT_TRUE(form_.mProperty->Enabled());
  form_.ListView1.SetSelected(2, false);
  EXPECT_FALSE(form_.Button5.Enabled());
  form_.ListView1.SetSelected(0, true);
  // Row 0 is selected before the new search so that dropping the rows is seen to drop the
  // selection and disable Extract.
  form_.Button1Click();  // a new search drops the rows and the selection
  EXPECT_FALSE(form_.Button5.Enabled());
}

// A RECYCLED folder with the system attribute is skipped along with its dup.zip, and the plain
// Recycled2 folder is empty, so the file count stays 4.
TEST_F(SearchTest, SystemRecycledFolderIsNeverEntered) {
  std::string recycled = scratch_.MakeFolder("tree\\RECYCLED");
  scratch_.CopyFixture(FixturePath("finder/dup.zip"), "tree\\RECYCLED\\dup.zip");
  std::string plain = scratch_.MakeFolder("tree\\Recycled2");
  ::SetFileAttributesW(os::WidePath(recycled).c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
  // Some file systems, such as Wine's on a Unix disk, can drop the attribute; the test is skipped
  // there rather than failing.
  if (!(::GetFileAttributesW(os::WidePath(recycled).c_str()) & FILE_ATTRIBUTE_SYSTEM))
    GTEST_SKIP() << "this file system keeps no system attribute on folders";
  form_.Edit2.SetPathText(tree_);
  form_.Button1Click();
  EXPECT_EQ(StatusText(form_.StatusBar1.Handle(), 0), "4");
  EXPECT_EQ(RowsPerArchive().count(recycled + "dup.zip"), 0u);
}

TEST(BadInput, DamagedEncipheredAndForeignFilesNeverStopTheWalk) {
  ScratchFolder scratch("bad");
  scratch.MakeFolder("tree");
  std::vector<std::string> files = {"truncated.zip", "secret.zip", "notarchive.txt"};
  for (auto& f : files) scratch.CopyFixture(FixturePath("finder/" + f), "tree\\" + f);
  std::string noise;
  // The noise comes from a fixed formula, so every run writes the same 5000 bytes, each below 251;
  // for example i = 0 gives 13 and i = 1 gives 151.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  scratch.WriteFile("tree\\random.bin", noise);
  scratch.WriteFile("tree\\zero-length.zip", "");
  // Begins with the four bytes of a ZIP local header, followed by 40 bytes of 0xFF.
  scratch.WriteFile("tree\\PK-only.zip", std::string("PK\x03\x04", 4) + std::string(40, '\xff'));
  // Six files are always present: the three copied fixtures, random.bin, zero-length.zip and
  // PK-only.zip. Each shared sample found adds one.
  int count = 6;
  for (const char* shared : {"arj/Arj.encrypted.arj", "arj/wrongcrc32.arj", "zip-legacy/zipcrypto.zip",
                             "lha/lh5.lzh", "cab/partial_shortfile1.cab", "ha/asc.ha"}) {
    std::string path = SharedFixturePath(shared);
    if (!FileExists(path)) continue;
    // The shared path is backslashed, so the name is the text after the last '\'.
    std::string name = path.substr(path.find_last_of('\\') + 1);
    scratch.CopyFixture(path, "tree\\" + name);
    ++count;
  }
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  form.Edit2.SetPathText(scratch.Path() + "tree");
  form.Button1Click();
  EXPECT_EQ(StatusText(form.StatusBar1.Handle(), 0), std::to_string(count));
  EXPECT_EQ(StatusText(form.StatusBar1.Handle(), 2), W("Поиск завершен"));
  std::vector<Row> rows = ReadRows(form.ListView1.Handle());
  int secret_rows = 0;
  for (const Row& r : rows) secret_rows += r.archive == scratch.Path() + "tree\\secret.zip";
  // The enciphered archive still contributes exactly one row.
  EXPECT_EQ(secret_rows, 1);
}

// Ten thousand empty files in one folder make the counter climb one file at a time.
TEST(BigFolder, StopActsAtTheNextFileAmongTenThousand) {
  ScratchFolder scratch("big");
  std::string folder = scratch.MakeFolder("many");
  for (int i = 0; i < 10000; ++i) {
    HANDLE h = ::CreateFileW(os::WidePath((folder + "f" + std::to_string(i) + ".dat")).c_str(), GENERIC_WRITE,
                             0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ::CloseHandle(h);
  }
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  form.Edit2.SetPathText(folder);
  {
    // Stop is clicked while the third file is being counted.
    MessageTrigger stop(
        form.StatusBar1.Handle(), SB_SETTEXTW, [&] { PostClick(form, form.Button3); },
        [](WPARAM panel, LPARAM text) {
          // Fires only when panel 0 is set to "\t3", the tab-prefixed count of the third file.
          return panel == 0 && std::wstring(reinterpret_cast<const wchar_t*>(text)) == L"\t3";
        });
    form.Button1Click();
    EXPECT_TRUE(stop.Fired());
  }
  // The counter still reads 3, so Stop took effect before a fourth file was counted.
  EXPECT_EQ(StatusText(form.StatusBar1.Handle(), 0), "3");
  EXPECT_EQ(StatusText(form.StatusBar1.Handle(), 2), W("Поиск остановлен"));
}

}  // namespace

// The folder dialog's rules: the overlap rule, adding and deleting folders,
// what enables what, and what "ОК" orders and cleans.
#include <gtest/gtest.h>

#include "../support/cp1251.h"
#include "dialogs/folder_dialog_rules.h"

namespace dialogs {
namespace {

std::vector<FolderEntry> Ticked(std::initializer_list<const char*> paths) {
  std::vector<FolderEntry> v;
  for (const char* p : paths) v.push_back({true, p});
  return v;
}

TEST(FolderDialogRules, OverlapRuleUntickesFoldersBelowATickedOneOnlyWithSubfolders) {
  auto list = Ticked({"C:\\", "C:\\Data", "C:\\RECYCLED", "C:\\recycled", "D:\\Docs", "D:\\Docs2"});
  UntickOverlaps(list, false);
  for (const FolderEntry& f : list) EXPECT_TRUE(f.Ticked) << f.Path;
  UntickOverlaps(list, true);
  // The prefix test is on the plain text (D:\Docs also unticks D:\Docs2);
  // only the exact "\RECYCLED" ending stays.
  const bool expected[] = {true, false, true, false, true, false};
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Ticked, expected[i]) << list[i].Path;
  // An unticked folder unticks nothing.
  auto loose = std::vector<FolderEntry>{{false, "C:\\"}, {true, "C:\\Data"}};
  UntickOverlaps(loose, true);
  EXPECT_TRUE(loose[1].Ticked);
}

// The folder-button menu ticks under the dialog's overlap rule: a folder
// and one below it are never both searched (the result list would hold
// every file below twice).
TEST(FolderDialogRules, MenuTickKeepsTheOverlapRule) {
  std::vector<FolderEntry> list{{true, "C:\\Docs"}, {false, "C:\\Docs\\Old"}, {false, "D:\\"}};
  ToggleFolderTick(list, 1, true);  // below a ticked folder: stays unticked
  EXPECT_FALSE(list[1].Ticked);
  EXPECT_TRUE(list[0].Ticked);
  ToggleFolderTick(list, 0, true);  // untick the upper one, then tick the lower
  ToggleFolderTick(list, 1, true);
  EXPECT_FALSE(list[0].Ticked);
  EXPECT_TRUE(list[1].Ticked);
  ToggleFolderTick(list, 0, true);  // ticking the upper one unticks the lower
  EXPECT_TRUE(list[0].Ticked);
  EXPECT_FALSE(list[1].Ticked);
  ToggleFolderTick(list, 1, false);  // without subfolders both may be ticked
  EXPECT_TRUE(list[0].Ticked && list[1].Ticked);
  ToggleFolderTick(list, 3, true);  // out of range: nothing changes
  EXPECT_TRUE(list[0].Ticked && list[1].Ticked && !list[2].Ticked);
}

TEST(FolderDialogRules, AddingKeepsTheListSortedSelectsExistingAndRefusesVirtualFolders) {
  std::vector<FolderEntry> list;
  EXPECT_EQ(AddFolder(list, W("Рабочий стол"), true), -1);  // the desktop node: no separator
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(AddFolder(list, "D:\\Work", false), 0);
  EXPECT_EQ(AddFolder(list, "c:\\data", false), 0);  // case-folded order
  EXPECT_EQ(AddFolder(list, "C:\\", false), 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].Path, "c:\\data");
  list[2].Ticked = false;
  EXPECT_EQ(AddFolder(list, "D:\\Work", false), 2);  // already there: only selected
  EXPECT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[2].Ticked);
  // Adding C:\Data under a ticked C:\ with subfolders: added ticked, unticked at once.
  std::vector<FolderEntry> sub = Ticked({"C:\\"});
  int at = AddFolder(sub, "C:\\Data", true);
  ASSERT_EQ(at, 1);
  EXPECT_FALSE(sub[1].Ticked);
  at = AddFolder(sub, "C:\\RECYCLED", true);
  EXPECT_TRUE(sub[static_cast<std::size_t>(at)].Ticked);
}

TEST(FolderDialogRules, DeletingSelectsTheNextThenThePreviousThenNothing) {
  auto list = Ticked({"A:\\", "B:\\", "C:\\"});
  EXPECT_EQ(DeleteFolder(list, 1), 1);  // the next one moved up
  EXPECT_EQ(list[1].Path, "C:\\");
  EXPECT_EQ(DeleteFolder(list, 1), 0);  // the last: the one before
  EXPECT_EQ(DeleteFolder(list, 0), -1);  // the only one: empty, nothing selected
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(DeleteFolder(list, -1), -1);
  EXPECT_EQ(DeleteFolder(list, 3), 3);  // out of range: nothing deleted
}

TEST(FolderDialogRules, DropsAreTakenOnlyFromTheOtherSideWithSomethingToMove) {
  EXPECT_TRUE(ListAcceptsDrop(FolderDrag::FromTree, "C:\\Data"));
  EXPECT_TRUE(ListAcceptsDrop(FolderDrag::FromTree, "C:\\"));
  EXPECT_FALSE(ListAcceptsDrop(FolderDrag::FromTree, W("Мой компьютер")));
  EXPECT_FALSE(ListAcceptsDrop(FolderDrag::FromList, "C:\\Data"));
  EXPECT_FALSE(ListAcceptsDrop(FolderDrag::None, "C:\\Data"));
  EXPECT_TRUE(TreeAcceptsDrop(FolderDrag::FromList, 0));
  EXPECT_FALSE(TreeAcceptsDrop(FolderDrag::FromList, -1));
  EXPECT_FALSE(TreeAcceptsDrop(FolderDrag::FromTree, 0));
}

TEST(FolderDialogRules, EnablingFollowsTheCheckBoxesAndTheDateMode) {
  FolderDialogSettings s;
  s.MaxSize = true;
  s.MinSize = false;
  s.Filter = false;
  FolderDialogEnabling e = FolderEnabling(s);
  EXPECT_TRUE(e.MaxField);
  EXPECT_FALSE(e.MinField || e.NoFindMemo || e.Radios || e.Pickers || e.Spin);
  s.FileDate = true;
  e = FolderEnabling(s);
  EXPECT_TRUE(e.Radios && e.Spin);
  EXPECT_FALSE(e.Pickers);
  s.FileDateP = true;
  e = FolderEnabling(s);
  EXPECT_TRUE(e.Radios && e.Pickers);
  EXPECT_FALSE(e.Spin);
}

TEST(FolderDialogRules, SizeFieldsTakeDigitsOnlyAndReadBadTextAsZero) {
  for (int ch : {int{'0'}, int{'5'}, int{'9'}, 8}) EXPECT_TRUE(AcceptsSizeKey(ch)) << ch;
  for (int ch : {int{'-'}, int{'+'}, int{'a'}, int{' '}, int{'.'}, 13}) EXPECT_FALSE(AcceptsSizeKey(ch)) << ch;
  const std::pair<const char*, std::int64_t> cases[] = {
      {"", 0}, {"abc", 0}, {"-5", 0}, {"120", 120}, {"99999999999", 999999}, {" 7 ", 7}};
  for (const auto& [text, value] : cases) EXPECT_EQ(SizeFieldValue(text), value) << text;
}

TEST(FolderDialogRules, ConfirmOrdersSizesAndDatesAndCleansMasks) {
  FolderDialogSettings s;
  s.maxFileSize = 100;
  s.minFileSize = 500;
  s.MaxSize = s.MinSize = true;
  s.FDate1 = 45010.3;
  s.FDate2 = 45000.7;
  s.NoFind = "*.bak;\r\n\t*.tmp  ";
  s.ext = "  *.txt;\r\n*.doc ";
  s.Masks = {"*", "*.*", "*.txt;*.doc"};
  ConfirmFolderDialog(s);
  EXPECT_EQ(s.maxFileSize, 500);
  EXPECT_EQ(s.minFileSize, 100);
  EXPECT_TRUE(s.MaxSize && s.MinSize);
  EXPECT_DOUBLE_EQ(s.FDate1, 45000.0);
  EXPECT_NEAR(s.FDate2, 45011.0 - 0.000001, 1e-9);
  EXPECT_EQ(s.NoFind, "*.bak;*.tmp");
  EXPECT_EQ(s.ext, "*.txt;*.doc");
  EXPECT_EQ(s.Masks, (std::vector<std::string>{"*.txt;*.doc", "*", "*.*"}));

  FolderDialogSettings empty;
  empty.maxFileSize = 0;
  empty.minFileSize = 0;
  empty.MinSize = true;
  empty.ext = " \r\n ";
  empty.FDate0 = 4000;
  ConfirmFolderDialog(empty);
  EXPECT_FALSE(empty.MaxSize);
  EXPECT_FALSE(empty.MinSize);
  EXPECT_EQ(empty.ext, "*");
  EXPECT_EQ(empty.Masks.front(), "*");
  EXPECT_EQ(empty.FDate0, 365);
}

TEST(FolderDialogRules, MaskHistoryMovesTheMaskUpAndKeepsTwenty) {
  std::vector<std::string> masks;
  for (int i = 0; i < 20; ++i) masks.push_back("*." + std::to_string(i));
  RememberMask(masks, "*.5");
  EXPECT_EQ(masks.size(), 20u);
  EXPECT_EQ(masks[0], "*.5");
  EXPECT_EQ(std::count(masks.begin(), masks.end(), "*.5"), 1);
  RememberMask(masks, "*.new");
  EXPECT_EQ(masks.size(), 20u);
  EXPECT_EQ(masks[0], "*.new");
  EXPECT_EQ(masks.back(), "*.18");  // "*.19" fell off the end
  RememberMask(masks, "*.NEW");     // compared with case: a new entry
  EXPECT_EQ(masks[1], "*.new");
}

TEST(FolderDialogRules, ReadListIsSortedWithTicksKeptAndStoredBack) {
  MemorySettingsStore store;
  store.WriteString("DirList", "1", "1 D:\\Work");
  store.WriteString("DirList", "2", "0 C:\\Old");
  store.WriteString("DirList", "3", "1 c:\\new");
  FolderDialogSettings s = ReadFolderDialogSettings(store, 45000);
  SortFolders(s.Folders);
  ASSERT_EQ(s.Folders.size(), 3u);
  EXPECT_EQ(s.Folders[0], (FolderEntry{true, "c:\\new"}));
  EXPECT_EQ(s.Folders[1], (FolderEntry{false, "C:\\Old"}));
  EXPECT_EQ(s.Folders[2], (FolderEntry{true, "D:\\Work"}));
  ASSERT_TRUE(WriteFolderDialogSettings(store, s));
  EXPECT_EQ(store.ReadString("DirList", "2", ""), "0 C:\\Old");
  EXPECT_EQ(store.ReadString("DirList", "1", ""), "1 c:\\new");
}

TEST(FolderDialogRules, DragCursorsByWhereTheDragStarted) {
  EXPECT_STREQ(DragCursorName(FolderDrag::FromTree), "CURDRAG");
  EXPECT_STREQ(DragCursorName(FolderDrag::FromList), "CURDROP");
  EXPECT_EQ(DragCursorName(FolderDrag::None), nullptr);
}

}  // namespace
}  // namespace dialogs

// "Lorvex.ini": defaults, what each writer writes, nonsense values and a
// file that cannot be written.
#include <gtest/gtest.h>

#include "dialogs/lorvex_settings.h"

namespace dialogs {
namespace {

TEST(LorvexSettings, MissingFileGivesTheDefaults) {
  MemorySettingsStore store;
  // An empty store on a 1280 by 1024 screen with a 554 by 391 default form: the window is centred,
  // so fLeft is (1280-554)/2 = 363 and fTop is (1024-391)/2 = 316 after integer division.
  MainWindowSettings s = ReadMainWindowSettings(store, 1280, 1024, 554, 391);
  EXPECT_EQ(s.fWidth, 554);
  EXPECT_EQ(s.fHeight, 391);
  EXPECT_EQ(s.fLeft, (1280 - 554) / 2);
  EXPECT_EQ(s.fTop, (1024 - 391) / 2);
  // The default Width is a third of the form width, 554/3 = 184 with the remainder dropped.
  EXPECT_EQ(s.Width, 554 / 3);
  // A first search finds texts in every single-byte code page and in RTF.
  EXPECT_TRUE(s.WIN && s.OEM && s.KOI && s.ISO && s.RTF);
  EXPECT_FALSE(s.UNICODE_);
  EXPECT_TRUE(s.WordWr);
  EXPECT_EQ(s.ViewFont.Name, "Arial");
  EXPECT_EQ(s.ViewFont.Size, 10);
  EXPECT_EQ(s.ViewFont.Charset, 204);
  EXPECT_EQ(s.ViewFont.Color, 0);
  EXPECT_EQ(s.BColor, kClWindow);
  EXPECT_EQ(s.HexFont.Color, 0);
  EXPECT_EQ(s.maxFileSize, 1000);
  EXPECT_TRUE(s.Folders.empty());
  // The date passed in is the default start: FDate1 is 45000 and FDate2 stops a millionth before
  // 45001, so the default range covers that one whole day.
  FolderDialogSettings f = ReadFolderDialogSettings(store, 45000.0);
  EXPECT_TRUE(f.SubDir);
  EXPECT_FALSE(f.MaxSize);  // no size limit; the field keeps 1000 for when it is ticked
  EXPECT_EQ(f.maxFileSize, 1000);
  EXPECT_DOUBLE_EQ(f.FDate1, 45000.0);
  EXPECT_NEAR(f.FDate2, 45001.0 - 0.000001, 1e-9);
  OptionsSettings o = ReadOptionsSettings(store);
  EXPECT_EQ(o.MaxSubA, 5);
  EXPECT_EQ(o.FColor, kClWindow);
  EXPECT_TRUE(o.SaveArh);
  EXPECT_FALSE(o.AllFies);  // "по маске", with a mask that names the archives read
  // Wrapping both the mask and the kind in semicolons matches whole entries only, so "*.gz" cannot
  // be found inside a longer entry; each listed kind but "*.7z" must be in the default mask.
  for (const char* kind : {"*.zip", "*.rar", "*.arj", "*.7z", "*.lzh", "*.tar", "*.gz", "*.cab"}) {
    const bool read = std::string(kind) != "*.7z";
    EXPECT_EQ((";" + o.Mask + ";").find(std::string(";") + kind + ";") != std::string::npos, read) << kind;
  }
}

// Keys a file holds keep their values, whatever the defaults; only the
// missing ones take the defaults.
TEST(LorvexSettings, KeysThereKeepTheirValuesMissingOnesTakeTheDefaults) {
  MemorySettingsStore store;
  // Values go in as the strings the file holds; "0" turns off a flag whose default is on, and "1"
  // turns on one whose default is off.
  store.WriteString("Charset", "OEM", "0");
  store.WriteString("Charset", "RTF", "0");
  store.WriteString("Charset", "UNICODE", "1");
  store.WriteString("SET", "SubDir", "0");
  store.WriteString("SET", "MaxSize", "1");
  // The key is present but empty, which differs from missing: an empty Mask must not fall back to
  // the default list.
  store.WriteString("ARHIV", "Mask", "");
  MainWindowSettings s = ReadMainWindowSettings(store, 1280, 1024, 554, 391);
  EXPECT_FALSE(s.OEM);
  EXPECT_FALSE(s.RTF);
  EXPECT_TRUE(s.UNICODE_);
  EXPECT_TRUE(s.KOI && s.ISO && s.WIN);  // not in the file
  FolderDialogSettings f = ReadFolderDialogSettings(store, 0);
  EXPECT_FALSE(f.SubDir);
  EXPECT_TRUE(f.MaxSize);
  EXPECT_EQ(ReadOptionsSettings(store).Mask, "");  // an emptied mask stays empty
}

TEST(LorvexSettings, NonsenseValuesGiveDefaults) {
  MemorySettingsStore store;
  // Each value fails to parse or falls outside what is accepted: a word for a width, a form state
  // past the known ones, a number too large for an integer, a word for a flag and a date with no
  // such day.
  store.WriteString("Interface", "fWidth", "wide");
  store.WriteString("Interface", "fState", "7");
  store.WriteString("Interface", "NameWidth", "99999999999999999999");
  store.WriteString("SET", "WordWr", "yes");
  store.WriteString("Charset", "OEM", "-3");
  store.WriteString("SET", "FDate1", "31.02.2024 0:00:00");
  MainWindowSettings s = ReadMainWindowSettings(store, 800, 600, 554, 391);
  EXPECT_EQ(s.fWidth, 554);
  // The unknown form state 7 reads as 0, and the oversized NameWidth reads as 100.
  EXPECT_EQ(s.fState, 0);
  EXPECT_EQ(s.NameWidth, 100);
  EXPECT_TRUE(s.WordWr);
  EXPECT_TRUE(s.OEM);  // any non-zero integer is true
  // The impossible date falls back to the default passed in, 100.0, just as a missing key would.
  EXPECT_DOUBLE_EQ(ReadFolderDialogSettings(store, 100.0).FDate1, 100.0);
}

TEST(LorvexSettings, MainWindowRoundTripAndMaximisedKeepsBounds) {
  MemorySettingsStore store;
  MainWindowSettings s = ReadMainWindowSettings(store, 1280, 1024, 554, 391);
  s.fWidth = 700;
  s.fLeft = 10;
  s.LastText = "кот";
  s.History = {"кот", "пёс"};
  s.OEM = true;
  s.Width = 250;
  s.HEX = true;
  ASSERT_TRUE(WriteMainWindowSettings(store, s, true));
  MainWindowSettings maximised = s;
  // Maximised at screen width, yet fWidth reads back as 700 and fLeft as 10, so the window's
  // normal bounds survive the second write.
  maximised.fState = 2;
  maximised.fWidth = 1280;
  maximised.Width = 15;  // not above 20: the old width stays
  ASSERT_TRUE(WriteMainWindowSettings(store, maximised, false));
  MainWindowSettings back = ReadMainWindowSettings(store, 1280, 1024, 554, 391);
  EXPECT_EQ(back.fState, 2);
  EXPECT_EQ(back.fWidth, 700);
  EXPECT_EQ(back.fLeft, 10);
  // The second write passed Width 15, which was not stored, so the 250 from the first write reads
  // back.
  EXPECT_EQ(back.Width, 250);
  EXPECT_EQ(back.LastText, "кот");
  EXPECT_EQ(back.History, s.History);
  EXPECT_TRUE(back.OEM);
  EXPECT_TRUE(back.HEX);
}

TEST(LorvexSettings, FolderListsAreRewrittenWhole) {
  MemorySettingsStore store;
  FolderDialogSettings f = ReadFolderDialogSettings(store, 0);
  f.Folders = {{true, "C:\\Docs"}, {false, "D:\\Old"}, {true, "E:\\New"}};
  f.Masks = {"*.txt", "*.doc"};
  ASSERT_TRUE(WriteFolderDialogSettings(store, f));
  // Writing again after dropping the last folder must leave no stale third entry: the section is
  // replaced whole, so exactly two folders read back.
  f.Folders.pop_back();
  ASSERT_TRUE(WriteFolderDialogSettings(store, f));
  FolderDialogSettings back = ReadFolderDialogSettings(store, 0);
  EXPECT_EQ(back.Folders, f.Folders);
  EXPECT_EQ(back.Masks, f.Masks);
  // A DirList value is the tick as 0 or 1, then a space, then the path; a bare flag gives an empty
  // path.
  EXPECT_EQ(ParseDirListValue("0 D:\\Old"), (FolderEntry{false, "D:\\Old"}));
  EXPECT_EQ(ParseDirListValue("1"), (FolderEntry{true, ""}));
  EXPECT_EQ(DirListValue({true, "C:\\Docs"}), "1 C:\\Docs");
}

TEST(LorvexSettings, ReadOnlyFileReportsFailureAndKeepsGoing) {
  MemorySettingsStore store;
  // With every write failing, reading still gives the defaults, and each writer reports false
  // instead of stopping.
  store.fail_writes = true;
  MainWindowSettings s = ReadMainWindowSettings(store, 1280, 1024, 554, 391);
  EXPECT_FALSE(WriteMainWindowSettings(store, s, true));
  EXPECT_FALSE(WriteOptionsSettings(store, ReadOptionsSettings(store)));
}

}  // namespace
}  // namespace dialogs

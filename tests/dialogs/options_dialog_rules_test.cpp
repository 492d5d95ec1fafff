// The options dialog's rules: the archive size field, the masks, what
// enables what, and the preview's three lines.
#include <gtest/gtest.h>

#include "dialogs/options_dialog_rules.h"

namespace dialogs {
namespace {

TEST(OptionsDialogRules, ArchiveSizeThatIsNoPositiveNumberTurnsTheLimitOff) {
  const struct {
    const char* text;
    bool on_after_show;
    const char* text_after_show;
  } cases[] = {{"", false, "0"},    {"0", false, "0"},     {"abc", false, "0"},
               {"-20", false, "0"}, {"500", true, "500"}, {" 12 ", true, " 12 "}};
  // Each text is tried twice. On show, text that is no positive number clears the tick and becomes
  // "0", while " 12 " stays exactly as typed. On confirm, the tick follows the same rule.
  for (const auto& c : cases) {
    OptionsSettings s;
    s.MaxArhSize = c.text;
    s.MaxArhSizeCh = true;
    NormalizeOptionsOnShow(s);
    EXPECT_EQ(s.MaxArhSizeCh, c.on_after_show) << c.text;
    EXPECT_EQ(s.MaxArhSize, c.text_after_show) << c.text;
    s.MaxArhSize = c.text;
    s.MaxArhSizeCh = true;
    ConfirmOptions(s);
    EXPECT_EQ(s.MaxArhSizeCh, c.on_after_show) << c.text;
  }
}

TEST(OptionsDialogRules, ConfirmCleansMasksIntoOneLineAndStoresThem) {
  OptionsSettings s;
  // The masks arrive as typed in a multi-line box. Confirming drops line breaks, tabs and outer
  // spaces and joins the entries with semicolons.
  s.Mask = "*.zip;\r\n*.arj;\r\n\t*.lzh ";
  s.NotMask = "  big*.zip\r\n";
  // A MaxSubA of 0 is raised to 1 on confirm, the lowest value kept.
  s.MaxSubA = 0;
  // An empty size with the tick on is stored as size "0" and tick "0". The "?" defaults in the
  // reads below would show if a key were missing.
  s.MaxArhSize = "";
  s.MaxArhSizeCh = true;
  ConfirmOptions(s);
  EXPECT_EQ(s.Mask, "*.zip;*.arj;*.lzh");
  EXPECT_EQ(s.NotMask, "big*.zip");
  EXPECT_EQ(s.MaxSubA, 1);
  MemorySettingsStore store;
  ASSERT_TRUE(WriteOptionsSettings(store, s));
  EXPECT_EQ(store.ReadString("ARHIV", "Mask", ""), "*.zip;*.arj;*.lzh");
  EXPECT_EQ(store.ReadString("ARHIV", "MaxArhSize", "?"), "0");
  EXPECT_EQ(store.ReadString("ARHIV", "MaxArhSizeCh", "?"), "0");
  EXPECT_EQ(store.ReadString("ARHIV", "MaxSubA", "?"), "1");
}

TEST(OptionsDialogRules, EnablingFollowsTheRadioAndTheCheckBox) {
  OptionsSettings s;
  s.AllFies = false;
  s.MaxArhSizeCh = false;
  // The archive masks are enabled only when AllFies is off, and the size field only while
  // MaxArhSizeCh is ticked.
  OptionsEnabling e = OptionsEnablingOf(s);
  EXPECT_TRUE(e.ArchiveMasks);
  EXPECT_FALSE(e.SizeField);
  s.AllFies = true;
  s.MaxArhSizeCh = true;
  e = OptionsEnablingOf(s);
  EXPECT_FALSE(e.ArchiveMasks);
  EXPECT_TRUE(e.SizeField);
}

// "по маске" with a mask that names nothing tries no file as an archive:
// the dialog says so under the masks.
TEST(OptionsDialogRules, EmptyMaskByMaskShowsTheHint) {
  const struct {
    bool all_files;
    const char* mask;
    bool hint;
  } cases[] = {
      {false, "", true},      {false, " ;\r\n; ", true},  {false, "*.zip", false},
      {false, ";*.arj", false}, {true, "", false},
  };
  // A mask of nothing but spaces, semicolons and line breaks counts as empty. With AllFies on, the
  // mask is not used, so no hint shows.
  for (const auto& c : cases) {
    OptionsSettings s;
    s.AllFies = c.all_files;
    s.Mask = c.mask;
    EXPECT_EQ(OptionsEnablingOf(s).EmptyMaskHint, c.hint) << c.mask << " " << c.all_files;
  }
  EXPECT_FALSE(OptionsEnablingOf(OptionsSettings{}).EmptyMaskHint);  // the default mask names archives
}

TEST(OptionsDialogRules, PreviewLinesAreSymmetricAroundTheMiddle) {
  // For a height of 100 and a line of 14, the middle is (100-14)/2 = 43. The first line at 22 and
  // the last at 64 leave 22 both above the first and below the last, since 64+14 = 78 and 100-78 =
  // 22.
  PreviewLines p = PreviewLinesFor(100, 14);
  EXPECT_EQ(p.First, 22);
  EXPECT_EQ(p.Last, 100 - 22 - 14);
  EXPECT_EQ(p.Middle, 43);
  EXPECT_LT(p.First + 14, p.Middle);
  EXPECT_LT(p.Middle + 14, p.Last);
}

}  // namespace
}  // namespace dialogs

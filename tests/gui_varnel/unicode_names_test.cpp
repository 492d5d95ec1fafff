// Names Windows-1251 lacks under Wine: a ZIP member named in UTF-8 (Қ and an
// emoji) in a folder named with é and a CJK letter is found, its row shows
// the name exactly (read back wide), and it is extracted under that name into
// a folder named the same way; the folder edit and the settings keep such a
// folder.
#include <gtest/gtest.h>

#include "finder/form1.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/win32_long_path.h"
#include "text/path_text.h"
#include "varnel_harness.h"

namespace {

using namespace varnel_test;

const std::string kMember = "\xD2\x9A\xD0\xB0\xD0\xB7\xD0\xB0\xD2\x9B_\xF0\x9F\x98\x80.txt";  // Қазақ_😀.txt
const std::string kFolder = "caf\xC3\xA9_\xE4\xB8\xAD";                                    // café_中

TEST(UnicodeNames, AUtf8MemberIsFoundShownAndExtractedUnderItsName) {
  if (text::PathFitsText(kMember)) GTEST_SKIP() << "paths are Windows-1251 text in this build";
  ScratchFolder scratch("unicode");
  const std::string tree = scratch.Path() + kFolder + "\\";
  const std::string out = scratch.Path() + kFolder + "_out\\";
  std::string zip;
  ASSERT_TRUE(os::ReadWholeFile(FixturePath("finder/utf8_flag.zip"), zip));
  ASSERT_TRUE(os::MakeDirs(tree) && os::MakeDirs(out));
  ASSERT_TRUE(os::WriteWholeFile(tree + kFolder + ".zip", zip));

  HookedShell shell;
  {
    finder::TForm1 form(scratch.Path() + "Varnel.ini");
    form.Edit2.SetPathText(tree);
    EXPECT_EQ(form.Edit2.PathText(), tree);
    form.Edit1.SetText("*.*");
    form.Button1Click();
    std::vector<Row> rows = ReadRows(form.ListView1.Handle());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, kMember);
    EXPECT_EQ(rows[0].archive, tree + kFolder + ".zip");

    form.ListView1.SetSelected(0, true);
    shell.answers.browse_result = out;
    form.mExtractClick();
    std::string extracted;
    ASSERT_TRUE(os::ReadWholeFile(out + kMember, extracted));
    EXPECT_EQ(extracted, "\xEA\xEE\xF2\n");
    ASSERT_EQ(shell.answers.messages.size(), 1u);
    EXPECT_EQ(shell.answers.messages[0], W("Извлечено файлов: 1"));
    form.Close();
  }
  // The settings file keeps the folders: UTF-8 behind a byte order mark.
  std::string ini;
  ASSERT_TRUE(os::ReadWholeFile(scratch.Path() + "Varnel.ini", ini));
  EXPECT_EQ(ini.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(ini.find("ScanDir=" + tree), std::string::npos);
  finder::TForm1 again(scratch.Path() + "Varnel.ini");
  EXPECT_EQ(again.Edit2.PathText(), tree);
  EXPECT_EQ(again.LastExtractDir, out);
}

}  // namespace

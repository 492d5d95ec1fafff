// The search request a run takes from the window's stored choices.
#include <gtest/gtest.h>

#include "mainwindow/search_options.h"
#include "tests/support/cp1251.h"
#include "text/path_text.h"

namespace {

TEST(SearchOptions, RequestFromTheStoredChoices) {
  dialogs::FolderDialogSettings f;
  f.Folders = {{true, "C:\\A"}, {false, "C:\\B"}, {true, "C:\\C"}};
  f.ext = "";
  f.FileDate = true;
  f.FileDateP = true;
  dialogs::OptionsSettings o;
  o.MaxSubA = 900;
  mainwindow::SearchOptions opt;
  opt.OEM = true;
  engine::SearchRequest r = mainwindow::BuildSearchRequest("q", opt, f, o);
  EXPECT_EQ(r.Folders, (std::vector<std::string>{"C:\\A", "C:\\C"}));
  EXPECT_EQ(r.FileMasks, "*");
  EXPECT_EQ(r.DateMode, engine::DateFilterMode::Between);
  EXPECT_EQ(r.MaxNesting, 255);
  EXPECT_TRUE(r.Pages.Oem866);
  EXPECT_FALSE(r.Pages.Koi8r);
  EXPECT_TRUE(r.ArchivesByMask);
}

// Masks are typed as Windows-1251 text and matched against names (paths):
// they go into the request in path form, folders as they are.
TEST(SearchOptions, MasksGoInAsPaths) {
  dialogs::FolderDialogSettings f;
  f.Folders = {{true, text::PathFromText(W("C:\\Отчёты"))}};
  f.ext = W("*.док;отчёт?.txt");
  f.NoFind = W("*.тмп");
  dialogs::OptionsSettings o;
  o.Mask = W("архив*.zip");
  o.NotMask = W("*.ёж");
  engine::SearchRequest r = mainwindow::BuildSearchRequest(W("кот"), {}, f, o);
  EXPECT_EQ(r.Folders, std::vector<std::string>{f.Folders[0].Path});
  EXPECT_EQ(r.FileMasks, text::PathFromText(W("*.док;отчёт?.txt")));
  EXPECT_EQ(r.ExclusionMasks, text::PathFromText(W("*.тмп")));
  EXPECT_EQ(r.ArchiveMasks, text::PathFromText(W("архив*.zip")));
  EXPECT_EQ(r.NotUnpackMasks, text::PathFromText(W("*.ёж")));
  EXPECT_EQ(r.Query, W("кот"));  // the query stays text
}

}  // namespace

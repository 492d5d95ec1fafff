// The search request a run takes from the window's stored choices.
#include <gtest/gtest.h>

#include "mainwindow/search_options.h"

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

}  // namespace

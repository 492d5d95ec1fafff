// A search from the window descends into a RAR archive through the RAR
// library, and the viewer shows the member it found (re-extracted on its
// own); skipped where the samples or the test build of the library are missing.
#include <gtest/gtest.h>

#include "archive/external/external_libraries.h"
#include "lorvex_harness.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

TEST(LorvexRar, TheSearchFindsTextInARarAndTheViewerShowsIt) {
  const std::string rar = ReadFile(std::string(LORVEX_SHARED_FIXTURES) + "/rar/Rar5.rar");
  if (rar.empty()) GTEST_SKIP() << "the shared sample archives are not here";
  const archive::ExternalLibrariesScope libraries;
  if (!archive::RarLibraryEntries())
    GTEST_SKIP() << "unrar3.dll is not beside the test program: the search into RAR not tested";

  ScratchFolder scratch("rar");
  const std::string folder = scratch.MakeFolder(P("Архивы"));
  scratch.WriteFile(P("Архивы\\старый.rar"), rar);
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, folder.substr(0, folder.size() - 1)}};
  if (!form.cArh->Checked()) form.cArh->Click();
  form.Options.AllFies = true;  // every file is tried as an archive
  form.FndStr.SetText("Collections");
  ::SendMessageA(form.FndStr.EditHandle(), WM_KEYDOWN, VK_RETURN, 0);

  const auto rows = ReadRows(form.ListView.Handle());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], P("старый.rar <\\тест.txt>"));
  EXPECT_EQ(rows[0][3], folder);
  EXPECT_FALSE(form.mError->Visible());
  // The first row is shown: the member, extracted again for the viewer.
  EXPECT_NE(WindowText(form.Memo1.Handle()).find("System.Collections.Generic"), std::string::npos);
}

}  // namespace

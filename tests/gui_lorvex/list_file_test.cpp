// List files through the window: saving in the short and the detailed form,
// loading back (archive-member rows kept whole), damaged and foreign files,
// files that no longer exist.
#include <gtest/gtest.h>

#include "lorvex_harness.h"
#include "text/path_text.h"
#include "os/win32_long_path.h"
#include "win/shell.h"

namespace {

using namespace lorvex_test;
using mainwindow::ResultRow;
using mainwindow::TLorvexF1;

// Rows of two archives and a plain file in `scratch`, whose files exist.
void AddSampleRows(TLorvexF1& form, ScratchFolder& scratch) {
  // Path() ends with a separator, because the names below are appended directly.
  const std::string folder = scratch.Path();
  scratch.WriteFile("docs.zip", "PK");
  scratch.WriteFile("deep.zip", "PK");
  scratch.WriteFile(P("кот.txt"), W("кот"));
  ResultRow member;
  member.Caption = "docs.zip <\\texts\\a.txt>";
  member.SizeText = "1,50 KB";
  member.DateText = "01.02.2024 9:05:00";
  member.FolderText = folder;
  member.NoteText = "Windows-1251";
  // The rows share size, date and folder; only caption and NoteText differ.
  ResultRow nested = member;
  nested.Caption = "deep.zip <\\inner\\b.zip\\\\c.txt>";
  nested.NoteText = "Unicode";
  ResultRow plain = member;
  plain.Caption = P("кот.txt");
  plain.NoteText = "Default";
  for (const ResultRow& r : {member, nested, plain}) form.Results.Add(r);
  // SyncList is needed before the rows appear in the list view that ReadRows queries.
  form.SyncList();
}

// The list dialogs start in Documents, then where the last list went, also
// after a restart; never in the program's folder.
TEST(LorvexListFile, DialogsStartInDocumentsThenInTheLastListFolder) {
  ScratchFolder scratch("lstdir");
  HookedDialogs dialogs;
  const std::string documents = win::DocumentsFolder();
  ASSERT_FALSE(documents.empty());
  const std::string lists = scratch.MakeFolder(P("Списки"));
  {
    TLorvexF1 form(IniPath(scratch));
    form.Show();
    form.FndStr.SetText("q");
    AddSampleRows(form, scratch);
    dialogs.file_answer = lists + "q.lst";
    form.N12Click();
    form.N12Click();
  }
  // The first form is destroyed at the end of the block, so a new form on the same settings file
  // is what shows the folder survives a restart.
  TLorvexF1 again(IniPath(scratch));
  again.Show();
  dialogs.file_answer.clear();  // cancelled: nothing remembered
  again.N13Click();
  // There is one entry per dialog: the first save starts in Documents, then the second save and
  // the load after the restart both start in the lists folder.
  EXPECT_EQ(dialogs.dialog_folders, (std::vector<std::string>{documents, lists, lists}));
  // If Documents were the program folder, the first check could not tell the two apart.
  EXPECT_NE(documents, TLorvexF1::ProgramFolder());
}

TEST(LorvexListFile, DetailedFormRoundTripLosesNothing) {
  ScratchFolder scratch("lst");
  HookedDialogs dialogs;
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  // SaveArh on selects the detailed form checked below: the search text, a blank line, START:,
  // then rows with full paths and tab-separated columns.
  form.Options.SaveArh = true;
  form.FndStr.SetText(W("кот"));
  AddSampleRows(form, scratch);
  const auto before = ReadRows(form.ListView.Handle());
  dialogs.file_answer = scratch.Path() + P("список.lst");
  form.N12Click();
  // The proposed name is the search text plus ".lst".
  EXPECT_EQ(dialogs.dialog_names, std::vector<std::string>{P("кот.lst")});
  const std::string saved = ReadFile(dialogs.file_answer);
  // rfind(..., 0) == 0 checks that the file starts with this text.
  EXPECT_EQ(saved.rfind(W("кот") + "\r\n\r\nSTART:\r\n" + text::PathToText(scratch.Path()) + "docs.zip <\\texts\\a.txt>\t1,50 KB\t", 0), 0u);

  TLorvexF1 other(IniPath(scratch));
  other.Show();
  // The hook still returns file_answer, so the load reads the list just saved.
  other.N13Click();
  EXPECT_EQ(ReadRows(other.ListView.Handle()), before);
  EXPECT_EQ(other.FndStr.Text(), W("кот"));
  EXPECT_EQ(StatusText(other, 0), "3");
  EXPECT_EQ(StatusText(other, 1), "1");
  EXPECT_EQ(other.ListView.Selected(), 0);
}

TEST(LorvexListFile, ShortFormKeepsTheArchivePaths) {
  ScratchFolder scratch("lst-short");
  HookedDialogs dialogs;
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.Options.SaveArh = false;
  AddSampleRows(form, scratch);
  dialogs.file_answer = scratch.Path() + "short.lst";
  form.N12Click();
  form.N13Click();
  auto rows = ReadRows(form.ListView.Handle());
  ASSERT_EQ(rows.size(), 3u);
  // In the short form a loaded row keeps only the archive name and folder; size, date and note
  // come back empty.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"docs.zip", "", "", scratch.Path(), ""}));
  EXPECT_EQ(rows[1][0], "deep.zip");
  EXPECT_EQ(rows[2][0], P("кот.txt"));
  // Rows whose files are gone still sort (empty sizes and dates).
  form.ListViewColumnClick(1);
  form.ListViewColumnClick(2);
  EXPECT_EQ(ReadRows(form.ListView.Handle()).size(), 3u);
}

TEST(LorvexListFile, DamagedForeignAndCancelledLoadsLeaveTheListAlone) {
  ScratchFolder scratch("lst-bad");
  HookedDialogs dialogs;
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  AddSampleRows(form, scratch);
  form.FndStr.SetText("q");
  const auto before = ReadRows(form.ListView.Handle());
  const std::string bad[] = {
      "q\r\n\r\nSTART:\r\nC:\\x.txt\r\n",          // cut before END.
      std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),  // a picture
      "",
  };
  // Each bad file goes through the same dialog answer; neither the rows nor the search text may
  // change.
  for (const std::string& bytes : bad) {
    dialogs.file_answer = scratch.WriteFile("bad.lst", bytes);
    form.N13Click();
    EXPECT_EQ(ReadRows(form.ListView.Handle()), before);
    EXPECT_EQ(form.FndStr.Text(), "q");
  }
  // A missing file, a cancelled load and a cancelled save must all leave the rows as they were and
  // show no message.
  dialogs.file_answer = scratch.Path() + "missing.lst";
  form.N13Click();
  dialogs.file_answer.clear();  // Cancel
  form.N13Click();
  form.N12Click();
  EXPECT_EQ(ReadRows(form.ListView.Handle()), before);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(LorvexListFile, ARowWhoseFileIsGoneIsSaidAndRemovedWhenShown) {
  ScratchFolder scratch("lst-gone");
  HookedDialogs dialogs;
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  AddSampleRows(form, scratch);
  ::DeleteFileW(os::WidePath((scratch.Path() + "docs.zip")).c_str());
  dialogs.file_answer = scratch.Path() + "gone.lst";
  form.N12Click();
  form.N13Click();  // shows row 0, whose archive is gone
  // Showing row 0 produces exactly one message, which names the missing archive.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], P("Файл \"") + scratch.Path() + P("docs.zip\" не найден."));
  // The row is removed from Results and the count panel follows.
  EXPECT_EQ(form.Results.Count(), 2);
  EXPECT_EQ(StatusText(form, 0), "2");
}

TEST(LorvexListFile, SaveAndLoadFollowTheFileMenuRules) {
  ScratchFolder scratch("lst-menu");
  TLorvexF1 form(IniPath(scratch));
  // Command1Click refreshes the menu states, so each check follows a fresh call.
  form.Command1Click();
  EXPECT_TRUE(form.mLoadList->Enabled());
  EXPECT_FALSE(form.mSaveList->Enabled());  // nothing to save
  AddSampleRows(form, scratch);
  form.Command1Click();
  EXPECT_TRUE(form.mSaveList->Enabled());
  form.EnableRequestControls(false);  // as while a search runs
  form.Command1Click();
  EXPECT_FALSE(form.mLoadList->Enabled());
  EXPECT_FALSE(form.mSaveList->Enabled());
}

}  // namespace

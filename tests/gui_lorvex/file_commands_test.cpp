// The result list's menu under Wine: every command on a real file (Cyrillic
// names included) and on a member of a nested archive re-extracted by
// FileFromArh; the shell answered by a stand-in that records what it was
// asked (copy goes through the real shell file operation); DeleteDir kept
// inside the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include "dialogs/win32_lorvex_rename.h"
#include "lorvex_harness.h"
#include "mainwindow/delete_dir.h"
#include "os/fs_write.h"
#include "os/temp_folder.h"
#include "win/dialog_form.h"
#include "win/message_box.h"
#include "win/popup_menu.h"
#include "win/shell.h"
#include "win/shell_actions.h"
#include "os/win32_long_path.h"

namespace {

using namespace lorvex_test;
using mainwindow::ResultRow;
using mainwindow::TLorvexF1;

struct Call {
  std::string what, file, parameters;
};

// The shell as the tests see it: executions and command lines recorded,
// copies through the real shell, deletion to the Recycle Bin without the
// shell's question (the user's "Yes"), or refused.
class RecordingShell : public win::ShellActions {
 public:
  RecordingShell() { win::SetShellActions(this); }
  ~RecordingShell() override { win::SetShellActions(nullptr); }
  bool Execute(HWND, const std::string& verb, const std::string& file, const std::string& parameters) override {
    calls.push_back({verb, file, parameters});
    return true;
  }
  bool StartCommandLine(const std::string& command_line) override {
    calls.push_back({"command", command_line, ""});
    return true;
  }
  bool CopyFiles(HWND owner, const std::vector<std::string>& sources, const std::string& folder) override {
    copied = sources;
    return win::SystemShell().CopyFiles(owner, sources, folder);
  }
  bool DeleteToRecycleBin(HWND owner, const std::string& path) override {
    calls.push_back({"delete", path, ""});
    if (!confirm_delete) return false;
    return RecycleWithoutAsking(owner, path);
  }
  std::string SendToFolder() override { return send_to; }

  std::vector<Call> calls;
  std::vector<std::string> copied;
  std::string send_to;
  bool confirm_delete = true;
};

ResultRow Row(const std::string& caption, const std::string& folder) {
  ResultRow r;
  r.Caption = caption;
  r.FolderText = folder;
  r.SizeText = "1,00 KB";
  r.NoteText = "Windows-1251";
  return r;
}

bool Exists(const std::string& path) { return ::GetFileAttributesW(os::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Docs() {
  return ReadFile(std::string(LORVEX_TEST_DATA) + "/fileops/docs.zip");
}

// The menu's captions with "*" after the enabled ones, as it opens on `row`.
std::vector<std::string> MenuAsItOpens(TLorvexF1& form, int row) {
  form.ListView.SetSelected(row);
  std::vector<std::string> seen;
  win::PopupMenu::SetChooseHook([&seen](win::PopupMenu& menu) {
    for (int i = 0; i < menu.ItemCount(); ++i)
      seen.push_back(menu.Item(i)->Caption() + (menu.Item(i)->Enabled() ? "*" : ""));
    return -1;
  });
  form.PopupMenu3.Popup(0, 0, form.Handle());
  win::PopupMenu::SetChooseHook(nullptr);
  return seen;
}

struct Fixture {
  ScratchFolder scratch{"fileops"};
  HookedDialogs boxes;
  RecordingShell shell;
  std::string folder, file, archive_folder;
  Fixture() {
    folder = scratch.MakeFolder(P("Документы"));
    file = scratch.WriteFile(P("Документы\\отчёт.txt"), W("текст отчёта"));
    archive_folder = scratch.MakeFolder(P("Архивы"));
    scratch.WriteFile(P("Архивы\\docs.zip"), Docs());
    shell.send_to = scratch.MakeFolder("SendTo");
    scratch.WriteFile("SendTo\\Notepad.lnk", "not a real shortcut");
    scratch.WriteFile(P("SendTo\\Почта.lnk"), "");
    scratch.WriteFile("SendTo\\desktop.ini", "");
  }
};

void Fill(TLorvexF1& form, const std::vector<ResultRow>& rows) {
  for (const ResultRow& r : rows) form.Results.Add(r);
  form.Engine.FilesFound = form.Results.Count();
  form.SyncList();
}

const char kNested[] = "docs.zip <\\inner\\b.zip\\\\c.txt>";

TEST(RowMenu, CommandsInOrderEnabledByTheRow) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  Fill(form, {Row(P("отчёт.txt"), f.folder), Row(kNested, f.archive_folder), Row("x.txt", "C:\\RECYCLED\\")});
  const std::vector<std::string> plain = MenuAsItOpens(form, 0);
  EXPECT_EQ(plain, (std::vector<std::string>{
                       W("Открыть файл*"), W("Открыть архив"), W("Открыть каталог*"), W("Отправить*"),
                       W("Копировать файл в ...*"), W("Копировать все файлы в ...*"), W("Переименовать файл*"),
                       W("Удалить файл*"), W("Убрать из списка*"), W("Загрузить список*"),
                       W("Сохранить список*")}));
  const std::vector<std::string> member = MenuAsItOpens(form, 1);
  EXPECT_EQ(member[1], W("Открыть архив*"));
  EXPECT_EQ(member[6], W("Переименовать файл"));
  EXPECT_EQ(member[7], W("Удалить файл"));
  EXPECT_EQ(MenuAsItOpens(form, 2)[2], W("Открыть каталог"));
  // Nothing selected: only copy all, load and save.
  const std::vector<std::string> none = MenuAsItOpens(form, -1);
  EXPECT_EQ(none[0], W("Открыть файл"));
  EXPECT_EQ(none[5], W("Копировать все файлы в ...*"));
  // The Send To entries: shortcuts only, without ".lnk".
  std::vector<std::string> entries;
  for (int i = 0; i < form.mSendMenu->ItemCount(); ++i) entries.push_back(form.mSendMenu->Item(i)->Caption());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Notepad", W("Почта")}));
}

TEST(RowMenu, OpenOpenArchiveExplorerAndSendToOnPlainAndNestedRows) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  Fill(form, {Row(P("отчёт.txt"), f.folder), Row(kNested, f.archive_folder), Row("x.txt", "C:\\RECYCLED\\")});
  form.ListView.SetSelected(0);
  form.Open1fClick();
  form.N18Click();
  form.mOpArhClick();  // a plain row has no archive: nothing
  ASSERT_EQ(f.shell.calls.size(), 2u);
  EXPECT_EQ(f.shell.calls[0].what, "open");
  EXPECT_EQ(f.shell.calls[0].file, f.file);
  EXPECT_EQ(f.shell.calls[1].what, "command");
  // Explorer by its full path in the Windows folder, never a program of that
  // name in the current folder.
  const std::string explorer = win::WindowsFolder() + "\\explorer.exe";
  EXPECT_EQ(f.shell.calls[1].file, "\"" + explorer + "\" /select, \"" + f.file + "\"");
  EXPECT_EQ(explorer.find(':'), 1u) << explorer;
  EXPECT_TRUE(os::PathExists(explorer)) << explorer;

  // The nested member is extracted through both archives and opened there.
  form.ListView.SetSelected(1);
  form.Open1fClick();
  const std::string temp = os::TempFolder();
  const std::string extracted = form.Viewer.ViewExtractPath();
  ASSERT_FALSE(extracted.empty());
  EXPECT_EQ(extracted.rfind(temp, 0), 0u);
  EXPECT_NE(extracted.find("docs.zip~"), std::string::npos);
  EXPECT_EQ(extracted.substr(extracted.size() - 19), "\\inner\\b.zip~\\c.txt");
  EXPECT_EQ(ReadFile(extracted), "nested member text\n");
  EXPECT_EQ(f.shell.calls.back().file, extracted);
  const std::string first_tree = form.Viewer.ViewTempDir();
  form.mOpArhClick();
  EXPECT_EQ(f.shell.calls.back().file, "\"" + f.archive_folder + "docs.zip\"");
  form.N18Click();
  EXPECT_EQ(f.shell.calls.back().file, "\"" + explorer + "\" /select, \"" + f.archive_folder + "docs.zip\"");
  // Send To the nested member: extracted again, the earlier tree deleted.
  form.PopupMenu3Popup();
  ASSERT_GE(form.mSendMenu->ItemCount(), 1);
  int notepad = 0;
  while (form.mSendMenu->Item(notepad)->Caption() != "Notepad") ++notepad;
  form.mSendMenu->Item(notepad)->Click();
  EXPECT_EQ(f.shell.calls.back().file, f.shell.send_to + "Notepad.lnk");
  EXPECT_EQ(f.shell.calls.back().parameters, "\"" + form.Viewer.ViewExtractPath() + "\"");
  EXPECT_EQ(ReadFile(form.Viewer.ViewExtractPath()), "nested member text\n");
  // The earlier tree was deleted first, so its name was free again.
  EXPECT_EQ(form.Viewer.ViewTempDir(), first_tree);

  // "\RECYCLED" in the folder: no file manager.
  const std::size_t before = f.shell.calls.size();
  form.ListView.SetSelected(2);
  form.N18Click();
  EXPECT_EQ(f.shell.calls.size(), before);
  form.DeleteDir(form.Viewer.ViewTempDir());
  EXPECT_FALSE(Exists(form.Viewer.ViewTempDir()));
}

TEST(RowMenu, CopyOneAsksBeforeReplacingAndCopyAllUsesTheShell) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  Fill(form, {Row(P("отчёт.txt"), f.folder), Row(kNested, f.archive_folder)});
  const std::string target = f.scratch.MakeFolder(P("Копии")) + P("копия.txt");
  f.boxes.file_answer = target;
  form.ListView.SetSelected(0);
  form.mCopyF1Click();
  EXPECT_EQ(f.boxes.dialog_names.back(), P("отчёт.txt"));
  EXPECT_EQ(ReadFile(target), W("текст отчёта"));
  // The target exists now: asked, and "No" (the hooked box answers OK) keeps it.
  form.ListView.SetSelected(1);
  form.mCopyF1Click();
  EXPECT_EQ(f.boxes.dialog_names.back(), "c.txt");
  ASSERT_EQ(f.boxes.messages.size(), 1u);
  EXPECT_EQ(f.boxes.messages[0], P("Файл \"") + target + P("\" существует. Заменить ?"));
  EXPECT_EQ(ReadFile(target), W("текст отчёта"));
  win::SetMessageBoxHook([](const std::string&, const std::string&, UINT) { return IDYES; });
  form.mCopyF1Click();
  EXPECT_EQ(ReadFile(target), "nested member text\n");
  // Cancelled save dialog: nothing.
  f.boxes.file_answer.clear();
  form.mCopyF1Click();
  EXPECT_EQ(ReadFile(target), "nested member text\n");

  // Copy all: one shell copy of every row's file, archives for archive rows.
  const std::string all = f.scratch.MakeFolder(P("Все"));
  win::SetFolderBrowserHook([&](const std::string& title, const std::string&) {
    EXPECT_EQ(title, W("Выберите папку для копирования файлов"));
    return all.substr(0, all.size() - 1);
  });
  form.mCopyAFClick();
  win::SetFolderBrowserHook(nullptr);
  EXPECT_EQ(f.shell.copied, (std::vector<std::string>{f.file, f.archive_folder + "docs.zip"}));
  EXPECT_EQ(ReadFile(all + P("отчёт.txt")), W("текст отчёта"));
  EXPECT_EQ(ReadFile(all + "docs.zip"), Docs());
}

TEST(RowMenu, RenameAndDeleteActOnTheFileAndTheRow) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  f.scratch.WriteFile(P("Документы\\занято.txt"), "taken");
  Fill(form, {Row(P("отчёт.txt"), f.folder), Row(kNested, f.archive_folder)});
  std::string answer;
  win::DialogForm::SetModalHook([&answer](win::DialogForm& d) {
    auto& r = static_cast<dialogs::TLorvexRename&>(d);
    r.Edit1.SetPathText(answer);
    r.Button1.Click();
  });
  form.ListView.SetSelected(0);
  answer = P("занято.txt");  // taken: said, nothing renamed
  form.mRenamClick();
  ASSERT_EQ(f.boxes.messages.size(), 1u);
  EXPECT_EQ(f.boxes.messages[0], P("Файл \"") + f.folder + P("занято.txt\" существует."));
  answer = P("..\\отчёт.txt");  // not a plain name: nothing
  form.mRenamClick();
  answer = P("итог.txt");
  form.mRenamClick();
  win::DialogForm::SetModalHook(nullptr);
  EXPECT_FALSE(Exists(f.file));
  EXPECT_EQ(ReadFile(f.folder + P("итог.txt")), W("текст отчёта"));
  EXPECT_EQ(CellText(form.ListView.Handle(), 0, 0), P("итог.txt"));
  EXPECT_EQ(f.boxes.messages.size(), 1u);
  EXPECT_TRUE(Exists(f.scratch.Path() + P("отчёт.txt")) == false);

  // Delete: refused by the shell, nothing changes; done, the row goes.
  f.shell.confirm_delete = false;
  form.mDelClick();
  EXPECT_EQ(form.Results.Count(), 2);
  EXPECT_TRUE(Exists(f.folder + P("итог.txt")));
  f.shell.confirm_delete = true;
  form.mDelClick();
  EXPECT_FALSE(Exists(f.folder + P("итог.txt")));
  EXPECT_EQ(form.Results.Count(), 1);
  EXPECT_EQ(form.Engine.FilesFound, 1);
  EXPECT_EQ(StatusText(form, 0), "1");
  // Archive rows are neither renamed nor deleted.
  form.ListView.SetSelected(0);
  form.mDelClick();
  form.mRenamClick();
  EXPECT_EQ(form.Results.Count(), 1);
  EXPECT_TRUE(Exists(f.archive_folder + "docs.zip"));
}

TEST(RowMenu, TheViewerShowsANestedMemberAndItsFolderGoesWithTheNextRowAndTheNextRun) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  Fill(form, {Row(kNested, f.archive_folder), Row(P("отчёт.txt"), f.folder)});
  form.ListView.SetSelected(0);
  form.ListBoxClick();
  ASSERT_FALSE(form.Viewer.ViewExtractPath().empty());
  EXPECT_EQ(form.Viewer.ViewedPath(), form.Viewer.ViewExtractPath());
  EXPECT_EQ(ReadFile(form.Viewer.ViewedPath()), "nested member text\n");
  EXPECT_NE(form.Memo1.AllText().find(u"nested member text"), std::u16string::npos);
  const std::string tree = form.Viewer.ViewTempDir();
  ASSERT_TRUE(Exists(tree));
  // Another row shown: the "~" folder goes.
  form.ListView.SetSelected(1);
  form.ListBoxClick();
  EXPECT_EQ(form.Viewer.ViewedPath(), f.file);
  EXPECT_FALSE(Exists(tree));
  EXPECT_TRUE(form.Viewer.ViewTempDir().empty());
  // Back to the member, then a new run clears the view and deletes it.
  form.ListView.SetSelected(0);
  form.ListBoxClick();
  ASSERT_TRUE(Exists(form.Viewer.ViewTempDir()));
  const std::string again = form.Viewer.ViewTempDir();
  form.ClearForNewRun();
  EXPECT_FALSE(Exists(again));
}

TEST(RowMenu, ARowFoundInsideNestedArchivesOpensItsMember) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, f.archive_folder.substr(0, f.archive_folder.size() - 1)}};
  form.Options.AllFies = true;
  if (!form.cArh->Checked()) form.cArh->Click();
  form.FndStr.SetText("nested");
  form.bFindClick();
  ASSERT_EQ(form.Results.Count(), 1);
  EXPECT_EQ(form.Results.Row(0).Caption, "docs.zip <\\inner\\b.zip\\\\c.txt>");
  form.ListView.SetSelected(0);
  form.Open1fClick();
  ASSERT_FALSE(f.shell.calls.empty());
  EXPECT_EQ(ReadFile(f.shell.calls.back().file), "nested member text\n");
  form.DeleteDir(form.Viewer.ViewTempDir());
}

TEST(RowMenu, ArchiveRowWhoseArchiveIsGoneFallsBackToTheArchivePath) {
  Fixture f;
  TLorvexF1 form(IniPath(f.scratch));
  Fill(form, {Row(kNested, f.folder)});  // no docs.zip there
  form.ListView.SetSelected(0);
  form.Open1fClick();
  EXPECT_TRUE(form.Viewer.ViewExtractPath().empty());
  ASSERT_EQ(f.shell.calls.size(), 1u);
  EXPECT_EQ(f.shell.calls[0].file, f.folder + "docs.zip");
}

TEST(DeleteDirUnderWine, StaysInsideTheTemporaryFolderAndDoesNotFollowLinks) {
  const std::string temp = os::TempFolder();
  const std::string outside = "C:\\lorvex-outside-" + std::to_string(::GetCurrentProcessId());
  ::CreateDirectoryW(os::WidePath(outside).c_str(), nullptr);
  const std::string victim = outside + "\\keep.txt";
  ScratchFolder tree("deldir");
  {
    HANDLE h = ::CreateFileW(os::WidePath(victim).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::CloseHandle(h);
  }
  // Outside the temporary folder, directly or through "..": refused.
  EXPECT_FALSE(mainwindow::DeleteDir(outside));
  EXPECT_FALSE(mainwindow::DeleteDir(tree.Path() + "..\\..\\..\\..\\..\\..\\" + outside.substr(3)));
  EXPECT_FALSE(mainwindow::DeleteDir(temp));
  EXPECT_TRUE(Exists(victim));
  // A link inside the tree that leads outside: the link goes, its target stays.
  const std::string top = tree.MakeFolder("docs.zip~");
  tree.WriteFile("docs.zip~\\own.txt", "own");
  const bool linked = ::CreateSymbolicLinkW(os::WidePath((top + "out")).c_str(), os::WidePath(outside).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
  EXPECT_TRUE(mainwindow::DeleteDir(top));
  EXPECT_FALSE(Exists(top));
  EXPECT_TRUE(Exists(victim));
  ::DeleteFileW(os::WidePath(victim).c_str());
  ::RemoveDirectoryW(os::WidePath(outside).c_str());
  if (!linked) GTEST_SKIP() << "this Wine makes no symbolic links; the link case ran natively only";
}

}  // namespace

// TLorvexF1's file commands of the result list's menu (PopupMenu3): open,
// open the archive, show in the file manager, Send To, copy, rename, delete;
// the viewer's extraction of archive rows and DeleteDir for its folders. The decisions
// are in file_ops and delete_dir; the shell is reached through ShellActions.
#include <windows.h>

#include "dialogs/win32_lorvex_rename.h"
#include "engine/messages.h"
#include "mainwindow/delete_dir.h"
#include "mainwindow/file_ops.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/win32_lorvex_f1.h"
#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/file_copy.h"
#include "os/temp_folder.h"
#include "win/application.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "win/shell.h"
#include "win/shell_actions.h"

namespace mainwindow {

namespace {

// Keeps a path with spaces as one argument when it is handed to the shell.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

// The items go into PopupMenu3 in the order the menu shows them. mDelSp, N13 and N12 get no click
// handler here.
void TLorvexF1::BuildRowMenu() {
  const FileOpsTexts& f = FileTexts();
  const MainTexts& t = Texts();
  Open1f = PopupMenu3.AddItem(f.open_file, /*is_default=*/true);
  mOpArh = PopupMenu3.AddItem(f.open_archive);
  N18 = PopupMenu3.AddItem(f.open_folder);
  mSendMenu = PopupMenu3.AddSubMenu(f.send, &mSend);
  // A placeholder keeps the Send To submenu non-empty until mSendClick deletes everything from
  // index 0 and refills it.
  mSendMenu->AddItem(" ");
  mCopyF1 = PopupMenu3.AddItem(f.copy_one);
  mCopyAF = PopupMenu3.AddItem(f.copy_all);
  mRenam = PopupMenu3.AddItem(f.rename);
  mDel = PopupMenu3.AddItem(f.del);
  mDelSp = PopupMenu3.AddItem(t.remove_from_list);
  N13 = PopupMenu3.AddItem(t.load_list_row);
  N12 = PopupMenu3.AddItem(t.save_list_row);
  Open1f->OnClick = [this] { Open1fClick(); };
  mOpArh->OnClick = [this] { mOpArhClick(); };
  N18->OnClick = [this] { N18Click(); };
  mCopyF1->OnClick = [this] { mCopyF1Click(); };
  mCopyAF->OnClick = [this] { mCopyAFClick(); };
  mRenam->OnClick = [this] { mRenamClick(); };
  mDel->OnClick = [this] { mDelClick(); };
}

void TLorvexF1::FileMenuPopup() {
  const int selected = ListView.Selected();
  // row is null when nothing is selected or the index is out of range, and RowMenuStateOf then
  // decides what stays enabled.
  const ResultRow* row = selected >= 0 && selected < Results.Count() ? &Results.Row(selected) : nullptr;
  const RowMenuState s = RowMenuStateOf(row, Results.Count(), bFind.Enabled());
  Open1f->SetEnabled(s.Open);
  mOpArh->SetEnabled(s.OpenArchive);
  N18->SetEnabled(s.OpenFolder);
  mSend->SetEnabled(s.Send);
  mCopyF1->SetEnabled(s.CopyOne);
  mCopyAF->SetEnabled(s.CopyAll);
  mRenam->SetEnabled(s.Rename);
  mDel->SetEnabled(s.Delete);
  // The Send To entries are read afresh each time the menu can show them.
  if (s.Send) mSendClick();
}

void TLorvexF1::DeleteDir(const std::string& folder) { mainwindow::DeleteDir(folder, os::TempFolder()); }

// The over-cap case is only logged. The extraction result is returned either way, and the caller
// decides what to show.
ViewExtraction TLorvexF1::ExtractMember(const std::string& row_path) {
  ViewExtraction v = mainwindow::FileFromArh(row_path, os::TempFolder());
  if (v.OverCap) Engine.AddError(engine::msg::UnpackCapExceeded(), row_path);
  return v;
}

// Does not check row, so callers must pass an index below Results.Count().
std::string TLorvexF1::FileOfRow(int row) { return Viewer.FileOfRowPath(RowPath(Results.Row(row))); }

void TLorvexF1::Open1fClick() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count()) return;
  win::Shell().Execute(Handle(), "open", FileOfRow(row), "");
}

void TLorvexF1::mOpArhClick() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count() || !IsArchiveRow(Results.Row(row))) return;
  win::Shell().Execute(Handle(), "open", Quoted(ArchivePathOf(Results.Row(row))), "");
}

void TLorvexF1::N18Click() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count()) return;
  const std::string path = ArchivePathOf(Results.Row(row));
  // Paths that InRecycled accepts are not shown in the file manager.
  if (InRecycled(path)) return;
  win::Shell().StartCommandLine(ExplorerSelectCommand(win::WindowsFolder(), path));
}

void TLorvexF1::mSendClick() {
  // Rebuilt on each popup, so links added to or removed from the Send To folder show up without a
  // restart.
  std::vector<std::string> captions = SendToCaptions(SendToFolderNames(SendToDir));
  mSendMenu->DeleteItemsFrom(0);
  for (const std::string& caption : captions) {
    win::MenuItem* item = mSendMenu->AddPathItem(caption);
    // caption is captured by value, so each item keeps its own name after the loop ends.
    item->OnClick = [this, caption] { SendTo(caption); };
  }
}

void TLorvexF1::SendTo(const std::string& caption) {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count()) return;
  const std::string file = FileOfRow(row);
  // SendToDir was given a trailing separator in CreateDialogs, so caption plus ".lnk" forms the
  // link's path. The file goes to the link as one quoted argument.
  win::Shell().Execute(Handle(), "open", SendToDir + caption + ".lnk", Quoted(file));
}

void TLorvexF1::mCopyF1Click() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count()) return;
  const std::string source = FileOfRow(row);
  win::FileDialogRequest request;
  request.save = true;
  request.filter = FileTexts().copy_filter;
  request.file_name = os::NameOf(source);
  const std::string target = win::RunFileDialog(Handle(), request);
  if (target.empty()) return;
  if (os::PathExists(target)) {
    if (win::MessageBoxPath(Handle(), ReplaceQuestion(target), win::Application::Title(),
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    // Replacing a file with itself would only risk it.
    std::string real_source, real_target;
    // If either path fails to resolve, they are not treated as the same file and the copy goes
    // ahead.
    if (os::ResolvePath(source, real_source) && os::ResolvePath(target, real_target) &&
        os::SameResolvedPath(real_source, real_target))
      return;
  }
  os::CopyFileReplacing(source, target);
}

void TLorvexF1::mCopyAFClick() {
  if (Results.Count() == 0) return;
  const std::string folder = win::BrowseForFolder(Handle(), FileTexts().copy_all_title, "");
  // A cancelled browse returns an empty string, and a path that is not an existing directory also
  // stops here.
  if (folder.empty() || !os::IsDirectory(folder)) return;
  win::Shell().CopyFiles(Handle(), CopyAllSources(Results.Rows()), folder);
}

void TLorvexF1::mRenamClick() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count() || IsArchiveRow(Results.Row(row))) return;
  const ResultRow& r = Results.Row(row);
  const std::string new_name = dialogs::AskNewName(Handle(), r.Caption);
  // PlanRename checks the target through the lambda, so only kRename proceeds. A cancelled dialog
  // or an unchanged name ends without a message.
  const RenamePlan plan =
      PlanRename(r.FolderText, r.Caption, new_name, [](const std::string& p) { return os::PathExists(p); });
  if (plan.What == RenamePlan::kTargetExists) {
    win::MessageBoxPath(Handle(), TargetExistsMessage(plan.NewPath), win::Application::Title(), MB_OK);
    return;
  }
  // The row is updated only after RenamePath succeeds, so a failed rename leaves the list
  // unchanged.
  if (plan.What != RenamePlan::kRename || !os::RenamePath(plan.OldPath, plan.NewPath)) return;
  ResultRow& changed = Results.MutableRow(row);
  changed.Caption = os::NameOf(plan.NewPath);
  changed.Icon = -1;
  ListView.Refresh();
}

void TLorvexF1::mDelClick() {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count() || IsArchiveRow(Results.Row(row))) return;
  const std::string path = RowPath(Results.Row(row));
  // If the recycle-bin delete fails or is cancelled, the row stays.
  if (!win::Shell().DeleteToRecycleBin(Handle(), path)) return;
  // Must be read before RemoveRow, while the shown path still refers to the deleted row's file.
  const bool shown = Viewer.ShownPath() == path;
  RemoveRow(row);
  if (!shown) {
    // The row shown may have moved up by one.
    const int at = Viewer.FindItem(Viewer.ShownPath());
    // The panel counts from 1, so the zero-based index gets 1 added.
    if (at >= 0) StatusBar1.SetPanelText(engine::kPanelRow, std::to_string(at + 1));
    return;
  }
  // The file is gone: the viewer moves on to the row in its place, or empties.
  const int next = RowInPlaceOf(row, Results.Count());
  if (next < 0) {
    Viewer.Clear();
    DisableNavigation();
    StatusBar1.SetPanelText(engine::kPanelRow, "");
    StatusBar1.SetPanelText(engine::kPanelCaret, "");
    return;
  }
  ListView.SetSelected(next);
  // ListBoxClick loads the newly selected row into the viewer, as a click would.
  ListBoxClick();
}

}  // namespace mainwindow

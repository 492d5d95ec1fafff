// The folder dialog under Wine: opened from the window, changed, confirmed
// and cancelled; its values written to "Lorvex.ini" and found again after a
// restart; a search running from the folders ticked in it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "dialogs/win32_lorvex_sel_dir.h"
#include "lorvex_harness.h"
#include "win/dialog_form.h"
#include "win/popup_menu.h"
#include "os/win32_long_path.h"

namespace {

using namespace lorvex_test;
using dialogs::TLorvexSelDir;
using mainwindow::TLorvexF1;

// Runs `act` on the folder dialog while the window shows it.
class DialogHook {
 public:
  template <typename Act>
  explicit DialogHook(Act act) {
    win::DialogForm::SetModalHook([act](win::DialogForm& d) { act(static_cast<TLorvexSelDir&>(d)); });
  }
  ~DialogHook() { win::DialogForm::SetModalHook(nullptr); }
};

std::string Ini(const std::string& ini, const char* section, const char* key) {
  // Read as the system reads the file (its code page), the name of the file wide.
  wchar_t buffer[1024] = {};
  ::GetPrivateProfileStringW(os::PathToWide(section).c_str(), os::PathToWide(key).c_str(), L"<none>", buffer,
                             1024, os::PathToWide(ini).c_str());
  return os::PathFromWide(buffer);
}

std::string NoSlash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

TEST(FolderDialog, ConfirmedValuesAreOrderedStoredShownInTheCaptionAndKeptAfterRestart) {
  ScratchFolder scratch("seldir");
  HookedDialogs boxes;
  const std::string docs = NoSlash(scratch.MakeFolder(P("Документы")));
  const std::string old = NoSlash(scratch.MakeFolder("Old"));
  const std::string ini = IniPath(scratch);
  {
    TLorvexF1 form(ini);
    form.Show();
    EXPECT_TRUE(form.Dir2->Enabled());
    bool shown = false;
    DialogHook hook([&](TLorvexSelDir& d) {
      shown = d.Visible();
      EXPECT_EQ(WindowText(d.Handle()), W("Выбор папок для поиска"));
      EXPECT_EQ(d.PageControl1.ActivePage(), 0);
      // The tree's root node is no file-system folder: it cannot be added.
      win::PopupMenu::SetChooseHook([](win::PopupMenu&) { return -1; });
      ::SendMessageA(d.ShellTreeView.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.ShellTreeView.Handle()),
                     MAKELPARAM(-1, -1));
      EXPECT_FALSE(d.mAdd->Enabled());
      ASSERT_TRUE(d.ShellTreeView.SelectPath(docs));
      d.PopupMenu1Popup();
      EXPECT_TRUE(d.mAdd->Enabled());
      d.mAddClick();
      ASSERT_TRUE(d.ShellTreeView.SelectPath(old));
      d.mAddClick();
      d.mAddClick();  // already listed: only selected
      win::PopupMenu::SetChooseHook(nullptr);
      ASSERT_EQ(d.CheckListBox1->Count(), 2);
      d.CheckListBox1->SetChecked(d.CheckListBox1->Selected(), false);  // Old unticked
      d.Edit1->SetText("100");
      d.Edit2->SetText("500");
      d.cSize2->SetChecked(true);
      d.cSize->SetChecked(true);
      d.cDate->SetChecked(true);
      d.RadioButton2->SetChecked(false);
      d.RadioButton1->SetChecked(true);
      d.RadioButton2Click();
      EXPECT_TRUE(d.DateTimePicker1->Enabled());
      EXPECT_FALSE(d.SpinD->Enabled());
      d.DateTimePicker1->SetValue(45010);  // after the to-date: swapped on OK
      d.DateTimePicker2->SetValue(45000);
      d.mnofind->SetText("*.bak;\r\n*.tmp");
      d.ComboBox1->SetText(" *.txt ");
      d.Button1Click();
    });
    form.Dir2->Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(PathWindowText(form.Handle()), docs + "  (*.txt)");
    EXPECT_EQ(form.FolderSettings.maxFileSize, 500);
    EXPECT_EQ(form.FolderSettings.minFileSize, 100);
    EXPECT_EQ(Ini(ini, "SET", "maxFileSize"), "500");
    EXPECT_EQ(Ini(ini, "SET", "minFileSize"), "100");
    EXPECT_EQ(Ini(ini, "SET", "ext"), "*.txt");
    EXPECT_EQ(Ini(ini, "SET", "NoFind"), "*.bak;*.tmp");
    EXPECT_EQ(Ini(ini, "SET", "FileDateP"), "1");
    EXPECT_EQ(Ini(ini, "DirList", "1"), "0 " + old);  // "Old" sorts before the Cyrillic name
    EXPECT_EQ(Ini(ini, "DirList", "2"), "1 " + docs);
    EXPECT_EQ(Ini(ini, "MaskList", "1"), "*.txt");
    EXPECT_EQ(Ini(ini, "MaskList", "2"), "*");

    // Cancel: the controls keep the change and the search uses it; nothing
    // is written and the caption stays.
    DialogHook cancel([&](TLorvexSelDir& d) {
      d.ComboBox1->SetText("*.doc");
      d.cSubdir->SetChecked(true);
      d.Button2Click();
    });
    form.Dir2->Click();
    EXPECT_EQ(form.FolderSettings.ext, "*.doc");
    EXPECT_TRUE(form.FolderSettings.SubDir);
    EXPECT_EQ(form.FolderSettings.maxFileSize, 500);
    EXPECT_EQ(Ini(ini, "SET", "ext"), "*.txt");
    EXPECT_EQ(PathWindowText(form.Handle()), docs + "  (*.txt)");
    form.Close();
  }
  TLorvexF1 again(ini);
  EXPECT_EQ(PathWindowText(again.Handle()), docs + "  (*.txt)");
  dialogs::FolderDialogSettings s = again.SelDir->Data();
  EXPECT_EQ(s.Folders, (std::vector<dialogs::FolderEntry>{{false, old}, {true, docs}}));
  EXPECT_EQ(s.maxFileSize, 500);
  EXPECT_TRUE(s.MinSize && s.MaxSize && s.FileDate && s.FileDateP);
  EXPECT_DOUBLE_EQ(s.FDate1, 45000);
  EXPECT_NEAR(s.FDate2, 45011, 2.0 / 86400);  // stored to the second
  EXPECT_EQ(again.SelDir->ComboBox1->Text(), "*.txt");
  EXPECT_EQ(again.SelDir->ComboBox1->Items().front(), "*.txt");
}

TEST(FolderDialog, FieldsFollowTheirCheckBoxesAndSizeFieldsTakeOnlyDigits) {
  ScratchFolder scratch("seldir-fields");
  TLorvexSelDir d(IniPath(scratch));
  // Defaults: subfolders on, max limit off (1000 when ticked), min off, no
  // date filter, exclusions on.
  EXPECT_TRUE(d.cSubdir->Checked());
  EXPECT_EQ(d.Edit1->Text(), "1000");
  EXPECT_FALSE(d.Edit1->Enabled());
  d.cSize->SetChecked(true);
  d.cSizeClick();
  EXPECT_TRUE(d.Edit1->Enabled());
  EXPECT_FALSE(d.Edit2->Enabled());
  EXPECT_FALSE(d.RadioButton1->Enabled() || d.RadioButton2->Enabled() || d.SpinD->Enabled());
  EXPECT_TRUE(d.mnofind->Enabled());
  EXPECT_EQ(d.ComboBox1->Items().size(), 9u);
  d.cSize->SetChecked(false);
  d.cSizeClick();
  EXPECT_FALSE(d.Edit1->Enabled());
  d.cDate->SetChecked(true);
  d.RadioButton2Click();
  EXPECT_TRUE(d.SpinD->Enabled());
  EXPECT_FALSE(d.DateTimePicker1->Enabled());
  d.Edit2->SetText("");
  for (char ch : std::string("1a-2 3")) ::SendMessageA(d.Edit2->Handle(), WM_CHAR, static_cast<WPARAM>(ch), 0);
  EXPECT_EQ(d.Edit2->Text(), "123");
  for (char ch : std::string("4567")) ::SendMessageA(d.Edit2->Handle(), WM_CHAR, static_cast<WPARAM>(ch), 0);
  EXPECT_EQ(d.Edit2->Text(), "123456");  // six characters at most
  // The list's menu: "Удалить" only with a selected folder; deleting the only
  // folder leaves nothing selected.
  d.PopupMenu2Popup();
  EXPECT_FALSE(d.mDel->Enabled());
  d.SetFolders({{true, "C:\\windows"}});
  d.CheckListBox1->SetSelected(0);
  d.PopupMenu2Popup();
  EXPECT_TRUE(d.mDel->Enabled());
  d.mDelClick();
  EXPECT_EQ(d.CheckListBox1->Count(), 0);
  EXPECT_EQ(d.CheckListBox1->Selected(), -1);
}

TEST(FolderDialog, LimitsOutOfRangeInTheFileAreKeptWithinTheFields) {
  ScratchFolder scratch("seldir-range");
  const std::string ini = IniPath(scratch);
  scratch.WriteFile("Lorvex.ini", "[SET]\r\nmaxFileSize=-40\r\nminFileSize=123456789\r\nFDate0=9000\r\n");
  TLorvexF1 form(ini);
  EXPECT_EQ(form.SelDir->Edit1->Text(), "0");
  EXPECT_EQ(form.SelDir->Edit2->Text(), "999999");
  EXPECT_EQ(form.SelDir->SpinD->Value(), 365);
  EXPECT_EQ(form.FolderSettings.maxFileSize, 0);
  EXPECT_EQ(form.FolderSettings.minFileSize, 999999);
}

TEST(FolderDialog, DraggingAFolderFromTheTreeAddsItAndFromTheListRemovesIt) {
  ScratchFolder scratch("seldir-drag");
  const std::string docs = NoSlash(scratch.MakeFolder(P("Документы")));
  TLorvexSelDir d(IniPath(scratch));
  d.Show();
  HWND list = d.CheckListBox1->Handle(), tree = d.ShellTreeView.Handle();
  // The root node is no folder: a drop on the list adds nothing.
  ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET,
                 ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  d.BeginDrag(dialogs::FolderDrag::FromTree);
  EXPECT_FALSE(d.AcceptsDropOn(list));
  d.DropOn(list);
  EXPECT_EQ(d.CheckListBox1->Count(), 0);
  ASSERT_TRUE(d.ShellTreeView.SelectPath(docs));
  d.BeginDrag(dialogs::FolderDrag::FromTree);
  EXPECT_FALSE(d.AcceptsDropOn(tree));  // back onto the tree: nothing
  EXPECT_TRUE(d.AcceptsDropOn(list));
  d.DropOn(list);
  EXPECT_EQ(d.Dragging(), dialogs::FolderDrag::None);
  ASSERT_EQ(d.CheckListBox1->Count(), 1);
  EXPECT_EQ(d.CheckListBox1->Item(0), docs);
  EXPECT_TRUE(d.CheckListBox1->Checked(0));
  // From the list onto the tree: removed.
  d.CheckListBox1->SetSelected(0);
  d.BeginDrag(dialogs::FolderDrag::FromList);
  EXPECT_TRUE(d.AcceptsDropOn(tree));
  d.DropOn(tree);
  EXPECT_EQ(d.CheckListBox1->Count(), 0);
}

TEST(FolderDialog, TickingAFolderUntickesTheFoldersBelowItWithSubfolders) {
  ScratchFolder scratch("seldir-checks");
  TLorvexSelDir d(IniPath(scratch));
  d.SetFolders({{false, "C:\\"}, {true, "C:\\Data"}, {true, "C:\\RECYCLED"}});
  d.cSubdir->SetChecked(true);
  // The user ticks C:\ in the list.
  LVITEMA item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(2);
  ::SendMessageA(d.CheckListBox1->Handle(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_TRUE(d.CheckListBox1->Checked(0));
  EXPECT_FALSE(d.CheckListBox1->Checked(1));
  EXPECT_TRUE(d.CheckListBox1->Checked(2));
}

TEST(FolderDialog, SearchRunsFromTheFoldersTickedInTheDialog) {
  ScratchFolder scratch("seldir-search");
  HookedDialogs boxes;
  const std::string yes = NoSlash(scratch.MakeFolder(P("Искать")));
  const std::string no = NoSlash(scratch.MakeFolder("Skip"));
  scratch.WriteFile(P("Искать\\кот.txt"), W("здесь кот"));
  scratch.WriteFile("Skip\\cat.txt", W("и здесь кот"));
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  DialogHook hook([&](TLorvexSelDir& d) {
    for (const std::string& folder : {yes, no}) {
      ASSERT_TRUE(d.ShellTreeView.SelectPath(folder));
      d.mAddClick();
    }
    // "Skip" sorts first; untick it.
    d.CheckListBox1->SetChecked(0, false);
    d.Button1Click();
  });
  form.bDir.OnClick();
  form.FndStr.SetText(W("кот"));
  form.bFindClick();
  auto rows = ReadRows(form.ListView.Handle());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], P("кот.txt"));
  EXPECT_EQ(rows[0][3], yes + "\\");
}

TEST(FolderDialog, EscCancelsAndAnUnwritableSettingsFileKeepsTheDialogOpen) {
  ScratchFolder scratch("seldir-esc");
  HookedDialogs boxes;
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  int result = 0;
  DialogHook esc([&](TLorvexSelDir& d) {
    ::SendMessageA(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    result = d.ModalResult();
  });
  form.Dir2->Click();
  EXPECT_EQ(result, IDCANCEL);
  // The first item of the folder button's menu opens the dialog too.
  result = 0;
  win::PopupMenu::SetChooseHook([](win::PopupMenu& menu) {
    EXPECT_TRUE(menu.Item(0)->Enabled());
    return 0;
  });
  form.mdhot1->Click();
  win::PopupMenu::SetChooseHook(nullptr);
  EXPECT_EQ(result, IDCANCEL);
  // A settings file that cannot be written (its folder is gone; as root a
  // read-only file would still be written): the error box, and the dialog
  // stays up until it is cancelled.
  TLorvexF1 lost(scratch.Path() + "gone\\Lorvex.ini");
  lost.Show();
  DialogHook ok([&](TLorvexSelDir& d) {
    d.Button1Click();
    result = d.ModalResult();
    d.Button2Click();
  });
  lost.Dir2->Click();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(WindowText(lost.Handle()), W("каталоги для поиска не выбраны"));
}

}  // namespace

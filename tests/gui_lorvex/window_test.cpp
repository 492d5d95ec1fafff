// The main window as it starts and as the user arranges it: layout, menus
// and their shortcuts, the status bar, the folder button, settings kept
// between runs (a read-only settings file included), help.
#include <gtest/gtest.h>

#include "lorvex_harness.h"
#include "mainwindow/window_layout.h"
#include "os/fs_write.h"
#include "win/shell.h"
#include "win/popup_menu.h"
#include "os/win32_long_path.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

TEST(LorvexWindow, StartsCentredAtItsStartSizeWithoutSettings) {
  ScratchFolder scratch("start");
  TLorvexF1 form(IniPath(scratch));
  RECT r;
  ::GetWindowRect(form.Handle(), &r);
  EXPECT_EQ(r.right - r.left, mainwindow::kStartWidth);
  EXPECT_EQ(r.bottom - r.top, mainwindow::kStartHeight);
  const int screen_w = ::GetSystemMetrics(SM_CXSCREEN), screen_h = ::GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(r.left, (screen_w - mainwindow::kStartWidth) / 2);
  EXPECT_EQ(r.top, (screen_h - mainwindow::kStartHeight) / 2);
  // The last status panel holds a whole end message beside the size grip.
  form.Show();
  RECT bar;
  ::GetClientRect(form.StatusBar1.Handle(), &bar);
  int first_eight = 0;
  for (int k = 0; k < 8; ++k) first_eight += mainwindow::kPanelWidths[static_cast<std::size_t>(k)];
  const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_GE(bar.right - first_eight - grip, form.StatusBar1.TextExtent(W("Поиск завершен. (00:00:00)")).cx + 8);
  EXPECT_EQ(WindowText(form.Handle()), W("каталоги для поиска не выбраны"));

  const char* const columns[] = {"Имя", "Размер", "Изменен", "Папка", "Примечания"};
  const int widths[] = {100, 75, 75, 75, 75};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(form.ListView.ColumnCaption(c), W(columns[c]));
    EXPECT_EQ(form.ListView.ColumnWidth(c), widths[c]);
  }
  for (int panel : {0, 1, 2, 5, 6, 7}) EXPECT_EQ(StatusText(form, panel), "0") << panel;
  for (int panel : {3, 4, 8}) EXPECT_EQ(StatusText(form, panel), "") << panel;
  EXPECT_EQ(form.Panel2.Width(), mainwindow::kStartWidth / 3);
  // Only the folder button and the start command are enabled at first.
  EXPECT_TRUE(form.bFind.Enabled());
  EXPECT_TRUE(form.bDir.Enabled());
  for (win::SpeedButton* b : {&form.bFD, &form.bFindN, &form.bFindP, &form.bFU, &form.bPause, &form.bStop})
    EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(form.mFind1->Enabled());
  for (win::MenuCommand* item : {form.mFD, form.Next2, form.Prev2, form.mFU, form.Stop1})
    EXPECT_FALSE(item->Enabled());
  EXPECT_FALSE(form.mError->Visible());
  // Every single-byte search code page and RTF are ticked (UTF-16 is not),
  // word wrap on.
  EXPECT_TRUE(form.cWIN->Checked() && form.cOEM->Checked() && form.cKOI->Checked() && form.cISO->Checked());
  EXPECT_TRUE(form.cRTF->Checked());
  EXPECT_FALSE(form.cUNI->Checked());
  EXPECT_TRUE(form.mWw->Checked());
}

TEST(LorvexWindow, EveryShortcutReachesItsCommand) {
  ScratchFolder scratch("keys");
  TLorvexF1 form(IniPath(scratch));
  const std::pair<const char*, win::MenuCommand*> keys[] = {
      {"Ctrl+D", form.Dir2},    {"Ctrl+T", form.FormatItems[0]}, {"Ctrl+M", form.FormatItems[1]},
      {"Ctrl+W", form.FormatItems[2]}, {"Ctrl+H", form.FormatItems[3]}, {"Ctrl+R", form.FormatItems[4]},
      {"Ctrl+X", form.mHex},    {"Ctrl+F", form.mFind1},  {"Alt+N", form.mFD},
      {"Ctrl+N", form.Next2},   {"Ctrl+B", form.Prev2},   {"Alt+B", form.mFU},
      {"Ctrl+S", form.Stop1},   {"Alt+D", form.mdhot1},
  };
  // The accelerator table the message loop uses holds exactly these keys.
  HACCEL table = form.MainMenu1.Accelerators();
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> accels(static_cast<std::size_t>(::CopyAcceleratorTableA(table, nullptr, 0)));
  ::CopyAcceleratorTableA(table, accels.data(), static_cast<int>(accels.size()));
  EXPECT_EQ(accels.size(), std::size(keys));
  for (const auto& [text, item] : keys) {
    win::Shortcut k = win::Shortcut::Parse(text);
    EXPECT_EQ(form.MainMenu1.FindByShortcut(k), item) << text;
    bool in_table = false;
    for (const ACCEL& a : accels)
      in_table = in_table || (a.cmd == item->Id() && a.key == k.key &&
                              ((a.fVirt & FCONTROL) != 0) == k.ctrl && ((a.fVirt & FALT) != 0) == k.alt);
    EXPECT_TRUE(in_table) << text;
    if (item != form.mdhot1) {
      EXPECT_EQ(item->ShortcutText(), text);
    }
  }
  // A command sent as the accelerator sends it runs its handler: Ctrl+F
  // with an empty query starts nothing and changes nothing.
  ::SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(form.mFind1->Id(), 1), 0);
  EXPECT_EQ(StatusText(form, 8), "");
}

TEST(LorvexWindow, MenusCarryTheirCaptions) {
  ScratchFolder scratch("menus");
  TLorvexF1 form(IniPath(scratch));
  std::vector<std::string> bar;
  for (const auto& sub : form.MainMenu1.SubMenus()) bar.push_back(sub->Caption());
  EXPECT_EQ(bar, (std::vector<std::string>{W("&Файл"), W("&Вид"), W("П&араметры"), W("&Поиск"), "?"}));
  EXPECT_EQ(form.cReg->Caption(), W("С учетом регистра"));
  EXPECT_EQ(form.cUNI->Caption(), W("Кодировка UNICODE (анг/рус)"));
  EXPECT_EQ(form.FormatItems[0]->Caption(), W("Формат ТEXT"));
  char text[256] = {};
  ::GetMenuStringA(form.MainMenu1.SubMenus()[3]->Handle(), form.mFind1->Id(), text, sizeof text,
                   MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), W("Начать поиск файлов") + "\tCtrl+F");
  // Toggling an option item inverts its mark.
  form.cUNI->Click();
  EXPECT_TRUE(form.cUNI->Checked());
  form.cUNI->Click();
  EXPECT_FALSE(form.cUNI->Checked());
}

TEST(LorvexWindow, ResizeRulesAndSplitter) {
  ScratchFolder scratch("resize");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.SetBounds(form.Left(), form.Top(), 200, 300);
  EXPECT_EQ(form.Width(), 380);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.Panel2.SetWidth(880);
  form.SetBounds(form.Left(), form.Top(), 500, 600);
  EXPECT_EQ(form.Panel2.Width(), form.ClientWidth() - form.Splitter1.Width() - mainwindow::kMinViewerWidth);
  // At the least width the viewer pane (its path label) is still there.
  form.SetBounds(form.Left(), form.Top(), 200, 600);
  EXPECT_EQ(form.Width(), 380);
  EXPECT_GE(form.Panel3.Width(), mainwindow::kMinViewerWidth);
  EXPECT_GE(form.Panel9.Width(), mainwindow::kMinViewerWidth - 4);
  // Dragging the splitter far left: the folder column gets what is left, 0.
  form.Splitter1.DragBy(-2000);
  EXPECT_EQ(form.Panel2.Width(), 1);
  form.Splitter1Moved();
  EXPECT_EQ(form.ListView.ColumnWidth(3), 0);
  form.Splitter1.DragBy(600);
  form.Splitter1Moved();
  RECT client;
  ::GetClientRect(form.ListView.Handle(), &client);
  EXPECT_EQ(form.ListView.ColumnWidth(3), client.right - (100 + 75 + 75 + 75) - 4);
  // The query box fills its panel.
  EXPECT_EQ(form.FndStr.Width(), form.Panel8.Width() - 4);
}

TEST(LorvexWindow, StatusBarHintFollowsTheMouse) {
  ScratchFolder scratch("hints");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.StatusBar1.SetPanelText(8, W("Поиск завершен."));
  const std::pair<int, const char*> places[] = {
      {10, "Найдено файлов"},  {90, "Текущий файл"},  {150, "Позиция курсора"},
      {220, "Формат отображения"}, {280, "Кодировка"}, {340, "Всего файлов"},
      {400, "Проверено файлов"}, {460, "Файлов в архивах"}, {520, "Поиск завершен."}};
  for (const auto& [x, hint] : places) {
    form.StatusBar1MouseMove(x);
    EXPECT_EQ(form.StatusBar1.Hint(), P(hint)) << x;  // the hint may be a path: path form
  }
}

TEST(LorvexWindow, FolderButtonMenuListsAndTicksTheFolders) {
  ScratchFolder scratch("folders");
  HookedDialogs dialogs;
  TLorvexF1 form(IniPath(scratch));
  form.FolderSettings.Folders = {{true, "C:\\Docs"}, {false, "D:\\Old"}};
  form.UpdateCaption();
  EXPECT_EQ(WindowText(form.Handle()), "C:\\Docs  (*.*)");
  std::vector<std::string> seen;
  win::PopupMenu::SetChooseHook([&seen](win::PopupMenu& menu) {
    for (int i = 0; i < menu.ItemCount(); ++i)
      seen.push_back(menu.Item(i)->IsSeparator() ? "-" : menu.Item(i)->Caption() +
                                                             (menu.Item(i)->Checked() ? " [x]" : ""));
    return 3;  // D:\Old
  });
  // Alt+D: the hidden command presses the folder button, which opens its menu.
  form.mdhot1->Click();
  win::PopupMenu::SetChooseHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{W("Выбор папок..."), "-", "C:\\Docs [x]", "D:\\Old"}));
  EXPECT_TRUE(form.FolderSettings.Folders[1].Ticked);
  EXPECT_EQ(WindowText(form.Handle()), "C:\\Docs; D:\\Old  (*.*)");
  EXPECT_FALSE(form.bDir.Pressed());  // raised again after the menu closed
  // The tick is kept for the next start.
  {
    TLorvexF1 again(IniPath(scratch));
    ASSERT_EQ(again.FolderSettings.Folders.size(), 2u);
    EXPECT_TRUE(again.FolderSettings.Folders[1].Ticked);
    EXPECT_TRUE(again.FolderSettings.Folders[0].Ticked);
  }
  // A disabled folder button opens nothing.
  form.bDir.SetEnabled(false);
  bool opened = false;
  win::PopupMenu::SetChooseHook([&opened](win::PopupMenu&) { opened = true; return -1; });
  form.mdhot1->Click();
  win::PopupMenu::SetChooseHook(nullptr);
  EXPECT_FALSE(opened);
}

TEST(LorvexSettingsFile, KeptBetweenRunsAndAnUnwritableFileDoesNotStopClosing) {
  ScratchFolder scratch("ini");
  const std::string ini = IniPath(scratch);
  {
    TLorvexF1 form(ini);
    form.Show();
    form.cOEM->Click();  // ticked by default: off
    form.cReg->Click();
    form.FndStr.SetText(W("кот+пёс"));
    form.RecordQuery("кот+пёс");  // the engine hands the query over in UTF-8
    form.SetBounds(40, 30, 700, 500);
    form.Close();
  }
  {
    TLorvexF1 form(ini);
    EXPECT_FALSE(form.cOEM->Checked());
    EXPECT_TRUE(form.cReg->Checked());
    EXPECT_EQ(form.FndStr.Text(), W("кот+пёс"));
    EXPECT_EQ(form.FndStr.Items(), std::vector<std::string>{W("кот+пёс")});
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.left, 40);
    // Nonsense in the file gives defaults, never a crash.
    ::WritePrivateProfileStringW(L"Interface", L"fWidth", L"wide", os::PathToWide(ini).c_str());
    ::WritePrivateProfileStringW(L"Charset", L"WIN", L"x", os::PathToWide(ini).c_str());
  }
  {
    TLorvexF1 form(ini);
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    EXPECT_EQ(r.right - r.left, mainwindow::kStartWidth);
    EXPECT_TRUE(form.cWIN->Checked());
    // Bounds no screen shows.
    ::WritePrivateProfileStringW(L"Interface", L"fLeft", L"2147483647", os::PathToWide(ini).c_str());
    ::WritePrivateProfileStringW(L"Interface", L"fTop", L"-2147483648", os::PathToWide(ini).c_str());
    ::WritePrivateProfileStringW(L"Interface", L"fWidth", L"abc", os::PathToWide(ini).c_str());
    ::WritePrivateProfileStringW(L"Interface", L"fHeight", L"-2147483648", os::PathToWide(ini).c_str());
  }
  {
    // The whole window lands on the desktop, at least as large as the
    // window may be made.
    TLorvexF1 form(ini);
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_GE(r.left, left);
    EXPECT_GE(r.top, top);
    EXPECT_LE(r.right, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_LE(r.bottom, top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    // A width that is no number reads as no width: the first start's.
    EXPECT_EQ(r.right - r.left, mainwindow::kStartWidth);
    EXPECT_EQ(r.bottom - r.top, mainwindow::kMinFormHeight);
  }
  {
    // A settings file that cannot be written (its folder is gone; as root a
    // read-only file would still be written): the window closes all the same.
    TLorvexF1 form(scratch.Path() + "gone\\Lorvex.ini");
    form.Show();
    form.cKOI->Click();
    form.Close();
    EXPECT_FALSE(::IsWindowVisible(form.Handle()));
    EXPECT_EQ(::GetFileAttributesW(os::WidePath((scratch.Path() + "gone")).c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// "Справка" opens "Lorvex.html" beside the program through the shell, by its
// full path; without the file a Russian message names the path.
TEST(LorvexWindow, HelpOpensThePageBesideTheProgramOrSaysItIsMissing) {
  ScratchFolder scratch("help");
  HookedDialogs boxes;
  std::vector<std::pair<std::string, std::string>> opened;
  win::SetShellVerbHook([&](const std::string& verb, const std::string& path) {
    opened.emplace_back(verb, path);
    return true;
  });
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  const std::string page = TLorvexF1::ProgramFolder() + "Lorvex.html";
  ASSERT_FALSE(os::PathExists(page)) << page;
  form.N24->Click();
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0], P("Файл справки не найден:\r\n") + page);  // it names a file
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(os::WriteWholeFile(page, "<html></html>"));
  form.N24->Click();
  ::DeleteFileW(os::WidePath(page).c_str());
  EXPECT_EQ(boxes.messages.size(), 1u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "open");
  EXPECT_EQ(opened[0].second, page);
  EXPECT_EQ(page.find(':'), 1u);  // a full path, never a bare name
  win::SetShellVerbHook(nullptr);
  form.Close();
}

}  // namespace

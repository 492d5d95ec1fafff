// The window as it starts: layout at the design size, captions, columns,
// status panels, settings file, resizing and the enabling rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "finder/form1.h"
#include "varnel_harness.h"

namespace {

using namespace varnel_test;

// A fresh settings file gives the design size of 538 by 420.
TEST(VarnelWindow, StartsAtItsDesignSizeWithItsCaptions) {
  ScratchFolder scratch("start");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  RECT r;
  ::GetWindowRect(form.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 538);
  EXPECT_EQ(r.bottom - r.top, 420);
  EXPECT_EQ(WindowText(form.Handle()), W("Поиск файлов в архивах"));

  // Window text is Windows-1251, so every expected caption goes through W.
  const std::pair<win::Control*, const char*> captions[] = {
      {&form.Label3, "Папка для поиска:"},  {&form.Button4, "Обзор"},
      {&form.CheckBox1, "Проверять вложенные папки"}, {&form.Label4, "Имя файла:"},
      {&form.Label1, "(используется стандартная маска)"}, {&form.Button5, "Извлечь..."},
      {&form.Button1, "Поиск"}, {&form.Button3, "Стоп"}, {&form.Button2, "Выход"},
  };
  for (auto& [control, caption] : captions) EXPECT_EQ(WindowText(control->Handle()), W(caption));

  // Places from the form's design, relative to their panels.
  EXPECT_EQ(form.Panel3.Height(), 97);
  EXPECT_EQ(form.Panel2.Height(), 41);
  EXPECT_EQ(form.Panel4.Width(), 244);
  EXPECT_EQ(form.Edit2.Left(), 112);
  EXPECT_EQ(form.Edit2.Top(), 13);
  EXPECT_EQ(form.Button1.Left(), 8);
  EXPECT_EQ(form.Button2.Left(), 160);
  // Panel4 sits flush with the right edge of Panel2.
  EXPECT_EQ(form.Panel4.Left() + form.Panel4.Width(), form.Panel2.Width());

  // Columns: captions, widths, alignment; the last takes the remaining width.
  HWND list = form.ListView1.Handle();
  const struct {
    const char* caption;
    int width;
    int format;
  } columns[] = {{"Файл", 150, LVCFMT_LEFT}, {"Размер", 75, LVCFMT_RIGHT},
                 {"Дата", 100, LVCFMT_CENTER}, {"Архив", -1, LVCFMT_LEFT}};
  RECT client;
  ::GetClientRect(list, &client);
  for (int i = 0; i < 4; ++i) {
    char text[64] = {};
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    ASSERT_TRUE(::SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&col)));
    EXPECT_EQ(std::string(text), W(columns[i].caption));
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, columns[i].format) << i;
    // The last column fills what the first three leave. For a client width of 514 it is 514 - 325
    // = 189.
    int expected = columns[i].width > 0 ? columns[i].width : client.right - 150 - 75 - 100;
    EXPECT_EQ(col.cx, expected) << i;
  }
  LONG style = ::GetWindowLongA(list, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_FALSE(style & LVS_SINGLESEL);
  EXPECT_FALSE(style & LVS_EDITLABELS);
  EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
  EXPECT_TRUE(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);

  HWND status = form.StatusBar1.Handle();
  // SB_GETPARTS with a zero count and null array returns the number of parts.
  EXPECT_EQ(::SendMessageA(status, SB_GETPARTS, 0, 0), 3);
  EXPECT_EQ(StatusText(status, 0), "0");
  EXPECT_EQ(StatusText(status, 1), "0");
  EXPECT_EQ(StatusText(status, 2), "");

  // The popup menu and its default item.
  HMENU menu = form.PopupMenu1.Handle();
  ASSERT_EQ(::GetMenuItemCount(menu), 3);
  const char* items[] = {"Извлечь файлы...", "Открыть архив", "Свойства архива"};
  for (int i = 0; i < 3; ++i) {
    char text[64] = {};
    ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), W(items[i]));
  }
  // The default item id must be extract, so the bold entry is Extract.
  EXPECT_EQ(::GetMenuDefaultItem(menu, FALSE, 0), form.mExtract->Id());
}

TEST(VarnelWindow, FirstStartShowsTheDefaults) {
  ScratchFolder scratch("defaults");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  EXPECT_EQ(form.Edit2.PathText(), "C:\\");
  EXPECT_EQ(form.Edit1.Text(), "*.*");
  EXPECT_EQ(form.LastExtractDir, "C:\\");
  EXPECT_TRUE(form.CheckBox1.Checked());
  EXPECT_TRUE(form.Button1.Enabled());
  EXPECT_FALSE(form.Button5.Enabled());
}

// The file is written in the profile layout that IniValue reads back through the system functions.
TEST(VarnelWindow, SettingsAreReadAtStartAndWrittenTrimmedOnClose) {
  ScratchFolder scratch("settings");
  std::string ini = scratch.Path() + "Varnel.ini";
  scratch.WriteFile("Varnel.ini",
                    "[SET]\r\nScanDir=D:\\Data\\\r\nExtractDir=E:\\Out\\\r\nFileName=*.arj\r\n");
  {
    finder::TForm1 form(ini);
    EXPECT_EQ(form.Edit2.PathText(), "D:\\Data\\");
    EXPECT_EQ(form.LastExtractDir, "E:\\Out\\");
    EXPECT_EQ(form.Edit1.Text(), "*.arj");
    form.Edit2.SetPathText("  F:\\Other\\  ");
    form.Edit1.SetText(" readme.* ");
    form.LastExtractDir = "G:\\X\\";
    bool can_close = false;
    // FormCloseQuery both allows the close and sets Stopped. The file is read after the form's
    // scope ends.
    form.FormCloseQuery(can_close);
    EXPECT_TRUE(can_close);
    EXPECT_TRUE(form.Stopped);
  }
  EXPECT_EQ(IniValue(ini, "ScanDir"), "F:\\Other\\");
  EXPECT_EQ(IniValue(ini, "ExtractDir"), "G:\\X\\");
  EXPECT_EQ(IniValue(ini, "FileName"), "readme.*");
}

TEST(VarnelWindow, AnUnwritableSettingsFileStillLetsTheWindowClose) {
  ScratchFolder scratch("readonly-ini");
  std::string folder = scratch.MakeFolder("ini-is-a-folder");
  // The settings path names an existing folder, with the trailing backslash cut, so writing it
  // cannot succeed, yet the close is still allowed.
  finder::TForm1 form(folder.substr(0, folder.size() - 1));  // the "file" is a folder
  bool can_close = false;
  form.FormCloseQuery(can_close);
  EXPECT_TRUE(can_close);
}

TEST(VarnelWindow, SettingsFileIsNamedAfterTheProgram) {
  std::string path = finder::TForm1::DefaultSettingsPath();
  // 20 characters cover "\test_gui_varnel.ini": the backslash, 15 letters of the program name and
  // ".ini".
  EXPECT_EQ(path.substr(path.size() - 20), "\\test_gui_varnel.ini");
}

TEST(VarnelWindow, ResizingStretchesTheFolderBoxAndMovesBrowse) {
  ScratchFolder scratch("resize");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  for (auto [w, h] : {std::pair{800, 600}, std::pair{538, 420}, std::pair{400, 300}}) {
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    // Edit2 takes the panel width less a fixed 180 (112 + 56 + 12); a 522-wide panel gives 342.
    EXPECT_EQ(form.Edit2.Width(), form.Panel3.Width() - 112 - 56 - 12) << w;
    EXPECT_EQ(form.Button4.Left(), form.Edit2.Left() + form.Edit2.Width()) << w;
    RECT r;
    ::GetWindowRect(form.Edit2.Handle(), &r);
    // The real window width is compared too, so the control was moved and not only its stored
    // width.
    EXPECT_EQ(r.right - r.left, form.Edit2.Width());
    EXPECT_EQ(form.Panel4.Left() + form.Panel4.Width(), form.Panel2.Width()) << w;
  }
}

// Every control inside its parent's client area and apart from its siblings.
void ExpectControlsWhole(const finder::TForm1& form) {
  // Children are checked against their own panel's client area and against each pair of siblings.
  const win::Container* panels[] = {&form.Panel3, &form.Panel2, &form.Panel4};
  for (const win::Container* panel : panels) {
    const auto& children = panel->Children();
    for (size_t i = 0; i < children.size(); ++i) {
      const win::Control* c = children[i];
      EXPECT_GE(c->Left(), 0) << WindowText(c->Handle());
      EXPECT_LE(c->Left() + c->Width(), panel->ClientWidth()) << WindowText(c->Handle());
      EXPECT_LE(c->Top() + c->Height(), panel->ClientHeight()) << WindowText(c->Handle());
      for (size_t k = i + 1; k < children.size(); ++k) {
        const win::Control* d = children[k];
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other; touching edges count as apart.
        const bool apart = c->Left() + c->Width() <= d->Left() || d->Left() + d->Width() <= c->Left() ||
                           c->Top() + c->Height() <= d->Top() || d->Top() + d->Height() <= c->Top();
        EXPECT_TRUE(apart) << WindowText(c->Handle()) << " / " << WindowText(d->Handle());
      }
    }
  }
}

// The minimum comes from WM_GETMINMAXINFO, the same answer the system uses to clamp sizing.
TEST(VarnelWindow, ShrinksNoFurtherThanEveryControlStaysWhole) {
  ScratchFolder scratch("minimum");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  form.Show();
  MINMAXINFO info{};
  ::SendMessageA(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const int min_width = info.ptMinTrackSize.x, min_height = info.ptMinTrackSize.y;
  // Smaller than the design size, larger than a bare title bar.
  EXPECT_LT(min_width, 538);
  EXPECT_LT(min_height, 420);
  EXPECT_GT(min_width, 300);
  EXPECT_GT(min_height, 200);
  // The sizes the window was seen to break at, and smaller: the window stops
  // at its minimum, where nothing covers anything.
  for (auto [w, h] : {std::pair{300, 200}, std::pair{150, 420}, std::pair{10, 10}}) {
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    ::GetWindowRect(form.Handle(), &r);
    // The request is clamped to the minimum, so 10 by 10 must yield exactly min_width by
    // min_height.
    EXPECT_EQ(r.right - r.left, std::max(w, min_width)) << w;
    EXPECT_EQ(r.bottom - r.top, std::max(h, min_height)) << h;
    ExpectControlsWhole(form);
  }
  ::SetWindowPos(form.Handle(), nullptr, 0, 0, min_width, min_height, SWP_NOMOVE | SWP_NOZORDER);
  ExpectControlsWhole(form);
  // Room for the list's header and a row below it.
  HWND header = reinterpret_cast<HWND>(::SendMessageA(form.ListView1.Handle(), LVM_GETHEADER, 0, 0));
  RECT header_rect{}, list_rect{};
  ::GetWindowRect(header, &header_rect);
  ::GetClientRect(form.ListView1.Handle(), &list_rect);
  // The list's client height exceeds twice the header height, which leaves room for at least one
  // row below the header.
  EXPECT_GT(list_rect.bottom, 2 * (header_rect.bottom - header_rect.top));
  // The status bar's three panels fit.
  EXPECT_GE(form.StatusBar1.Width(), 75 + 75 + 50);
}

// Shift+F10 or the menu key: the menu opens just below the focused row, not
// over the header; with no focused row, below the header.
TEST(VarnelWindow, KeyboardContextMenuOpensAtTheFocusedRow) {
  ScratchFolder scratch("context-menu");
  scratch.CopyFixture(FixturePath("finder/finder.zip"), "finder.zip");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  form.Show();
  HWND list = form.ListView1.Handle();
  int popups = 0;
  // The hook stands in for the user's choice, counting each popup and returning -1.
  win::PopupMenu::SetChooseHook([&popups](win::PopupMenu&) {
    ++popups;
    return -1;
  });
  auto keyboard_menu = [&] {
    ::SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), static_cast<LPARAM>(-1));
    POINT pt = form.PopupMenu1.LastPopupPoint();
    ::ScreenToClient(list, &pt);
    return pt;
  };
  HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  RECT header_rect{};
  ::GetWindowRect(header, &header_rect);
  const LONG header_height = header_rect.bottom - header_rect.top;
  ASSERT_GT(header_height, 0);

  // With no rows the menu opens at x 0, just below the header.
  POINT empty = keyboard_menu();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(empty.x, 0);
  EXPECT_EQ(empty.y, header_height);

  form.Edit2.SetPathText(scratch.Path());
  form.Button1Click();
  ASSERT_EQ(form.ListView1.Count(), 5);
  // Each row is made focused and selected, and the menu's top must equal the row's bottom edge. x
  // is clamped at 0 if the row starts left of the view.
  for (int row : {2, 4}) {
    LVITEMA state{};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    POINT pt = keyboard_menu();
    EXPECT_EQ(pt.y, bounds.bottom) << row;
    EXPECT_GT(pt.y, header_height) << row;
    EXPECT_EQ(pt.x, std::max<LONG>(bounds.left, 0)) << row;
  }
  // A click with the mouse opens where it was clicked.
  ::SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(123, 234));
  EXPECT_EQ(form.PopupMenu1.LastPopupPoint().x, 123);
  EXPECT_EQ(form.PopupMenu1.LastPopupPoint().y, 234);
  win::PopupMenu::SetChooseHook(nullptr);
  // The four popups are the empty list, rows 2 and 4, and the mouse click.
  EXPECT_EQ(popups, 4);
}

// Search is enabled when the trimmed folder text is not empty, so "   " disables it and " x "
// enables it. Any text is overridden while Searching is set.
TEST(VarnelWindow, SearchIsEnabledExactlyWithAFolderText) {
  ScratchFolder scratch("enable");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  const std::pair<const char*, bool> cases[] = {
      {"C:\\", true}, {"", false}, {"   ", false}, {" x ", true}};
  for (auto& [text, enabled] : cases) {
    form.Edit2.SetPathText(text);
    EXPECT_EQ(form.Button1.Enabled(), enabled) << '"' << text << '"';
  }
  form.Searching = true;
  form.Edit2.SetPathText("D:\\");
  EXPECT_FALSE(form.Button1.Enabled());
}

// Enter goes through IsDialogMessageA, which presses the default button. The search runs inside
// that call, so its 5 rows are there on return.
TEST(VarnelWindow, EnterPressesSearch) {
  ScratchFolder scratch("enter");
  scratch.CopyFixture(FixturePath("finder/finder.zip"), "finder.zip");
  finder::TForm1 form(scratch.Path() + "Varnel.ini");
  form.Show();
  form.Edit2.SetPathText(scratch.Path());
  ::SetFocus(form.Edit1.Handle());
  MSG key{form.Edit1.Handle(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(::IsDialogMessageA(form.Handle(), &key));
  EXPECT_EQ(form.ListView1.Count(), 5);
  EXPECT_EQ(StatusText(form.StatusBar1.Handle(), 2), W("Поиск завершен"));
}

}  // namespace

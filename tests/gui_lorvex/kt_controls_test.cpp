// The folder button's grouping and drop-down behaviour, and the result list's
// header notification filter.
#include <gtest/gtest.h>

#include "controls/win32_kt_gr_button.h"
#include "controls/win32_kt_list_view.h"
#include "lorvex_harness.h"
#include "win/form.h"
#include "win/popup_menu.h"

namespace {

TEST(KtGrButton, GroupedButtonsReleaseEachOther) {
  win::Form form;
  controls::TKtGrButton a(&form), b(&form), c(&form);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  a.SetDown(true);
  c.SetDown(true);  // no group: independent
  b.SetDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  EXPECT_TRUE(c.Down());
  b.SetGroupIndex(0);  // leaving the group releases it
  EXPECT_FALSE(b.Down());
}

TEST(KtGrButton, PressedWhileItsMenuIsOpenAndRaisedAfter) {
  win::Form form;
  controls::TKtGrButton button(&form);
  win::PopupMenu menu;
  bool chosen = false;
  menu.AddItem("item")->OnClick = [&chosen] { chosen = true; };
  button.SetDropDownMenu(&menu);
  button.SetMarkDropDown(true);
  bool pressed_inside = false;
  for (int answer : {0, -1}) {  // an item chosen, then the menu dismissed
    win::PopupMenu::SetChooseHook([&](win::PopupMenu&) {
      pressed_inside = button.Pressed();
      return answer;
    });
    button.PressAndRelease();
    EXPECT_TRUE(pressed_inside);
    EXPECT_FALSE(button.Pressed());
  }
  win::PopupMenu::SetChooseHook(nullptr);
  EXPECT_TRUE(chosen);
  // Without a menu a press and release is a click; a disabled button ignores it.
  int clicks = 0;
  controls::TKtGrButton plain(&form);
  plain.OnClick = [&clicks] { ++clicks; };
  plain.PressAndRelease();
  plain.SetEnabled(false);
  plain.PressAndRelease();
  EXPECT_EQ(clicks, 1);
}

TEST(KtGrButton, AltAndTheCaptionsLetterClicksIt) {
  win::Form form;
  controls::TKtGrButton button(&form), other(&form);
  button.SetCaption("&Go");
  other.SetCaption("Stay");
  int clicks = 0, other_clicks = 0;
  button.OnClick = [&clicks] { ++clicks; };
  other.OnClick = [&other_clicks] { ++other_clicks; };
  form.Show();
  // The form's message loop hands Alt+letter to the dialog manager, which
  // looks for the control whose caption marks that letter.
  for (WPARAM letter : {WPARAM{'g'}, WPARAM{'G'}}) {
    MSG msg{button.Handle(), WM_SYSCHAR, letter, 0, 0, {}};
    EXPECT_TRUE(::IsDialogMessageA(form.Handle(), &msg));
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other_clicks, 0);
  EXPECT_FALSE(button.Pressed());
  // A disabled button does not take its letter.
  button.SetEnabled(false);
  MSG msg{button.Handle(), WM_SYSCHAR, 'g', 0, 0, {}};
  ::IsDialogMessageA(form.Handle(), &msg);
  EXPECT_EQ(clicks, 2);
}

TEST(KtListView, DropsTheHeadersWideDisplayInfoRequest) {
  win::Form form;
  controls::TKtListView list(&form);
  list.AddColumn("a", 50, win::TextAlign::Left);
  NMHDR header{};
  header.hwndFrom = ::GetDlgItem(list.Handle(), 0);
  header.code = static_cast<UINT>(controls::kHeaderGetDispInfoW);
  EXPECT_EQ(::SendMessageA(list.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 0);
  // Everything else still reaches the list view: it keeps its rows.
  list.SetRowCount(3);
  EXPECT_EQ(list.RowCount(), 3);
}

}  // namespace

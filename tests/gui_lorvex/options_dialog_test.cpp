// The options dialog under Wine: colours and fonts chosen through the
// platform's dialogs (answered here), archive options, OK applying them to
// the window and writing "Lorvex.ini", Cancel leaving the controls in force
// until the next showing reloads them, and a restart finding them kept.
#include <gtest/gtest.h>

#include "dialogs/win32_lorvex_options.h"
#include "lorvex_harness.h"
#include "win/choose_dialogs.h"
#include "win/dialog_form.h"
#include "os/win32_long_path.h"

namespace {

using namespace lorvex_test;
using dialogs::TLorvexOptions;
using mainwindow::TLorvexF1;

class OptionsHook {
 public:
  template <typename Act>
  explicit OptionsHook(Act act) {
    win::DialogForm::SetModalHook([act](win::DialogForm& d) { act(static_cast<TLorvexOptions&>(d)); });
  }
  ~OptionsHook() {
    win::DialogForm::SetModalHook(nullptr);
    win::SetColorDialogHook(nullptr);
    win::SetFontDialogHook(nullptr);
  }
};

std::string Ini(const std::string& ini, const char* section, const char* key) {
  // Read as the system reads the file (its code page), the name of the file wide.
  wchar_t buffer[1024] = {};
  ::GetPrivateProfileStringW(os::PathToWide(section).c_str(), os::PathToWide(key).c_str(), L"<none>", buffer,
                             1024, os::PathToWide(ini).c_str());
  return os::PathFromWide(buffer);
}

TEST(OptionsDialog, DefaultsWithoutASettingsFile) {
  ScratchFolder scratch("options-defaults");
  TLorvexOptions d(IniPath(scratch));
  dialogs::OptionsSettings s = d.Data();
  EXPECT_EQ(s.MaxSubA, 5);
  EXPECT_EQ(d.Edit1->Text(), "0");
  EXPECT_FALSE(d.caSize->Checked());
  EXPECT_FALSE(d.Edit1->Enabled());
  EXPECT_TRUE(d.rbArhMask->Checked());
  EXPECT_TRUE(d.arhMask->Enabled());
  EXPECT_EQ(s.HColor, 0);                    // highlight background black
  EXPECT_EQ(s.FColor, dialogs::kClWindow);   // highlight text in the window colour
  EXPECT_TRUE(d.cArhNam->Checked());
  EXPECT_FALSE(d.cDblCl->Checked());
  // The mask names every kind of archive read, so no hint.
  EXPECT_EQ(d.arhMask->Text(), archive::ListedArchivesMask());
  EXPECT_FALSE(d.MaskHint->Visible());
}

// An empty mask with "по маске" tries no file as an archive: a hint says so
// while it is the case.
TEST(OptionsDialog, EmptyMaskByMaskShowsAHint) {
  ScratchFolder scratch("options-hint");
  TLorvexOptions d(IniPath(scratch));
  // Typed: the text replaced as typing replaces it (the edit then reports the change).
  auto type = [&](const char* text) {
    ::SendMessageA(d.arhMask->Handle(), EM_SETSEL, 0, -1);
    ::SendMessageA(d.arhMask->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
  };
  type("");
  EXPECT_TRUE(d.MaskHint->Visible());
  type("*.zip");
  EXPECT_FALSE(d.MaskHint->Visible());
  type(" ;\r\n");
  EXPECT_TRUE(d.MaskHint->Visible());
  d.rbAllArh->SetChecked(true);
  d.rbArhMask->SetChecked(false);
  d.rbAllArhClick();
  EXPECT_FALSE(d.MaskHint->Visible());
}

// Opening "Вид" as the window does (its popup message) leaves "Дополнительные
// настройки" enabled while no search runs, and greys it while one does.
TEST(OptionsDialog, ViewMenuEnablesTheOptionsCommandWhileNoSearchRuns) {
  ScratchFolder scratch("options_menu");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  HMENU view = ::GetSubMenu(::GetMenu(form.Handle()), 1);
  ASSERT_NE(view, nullptr);
  const auto open_view = [&] {
    ::SendMessageA(form.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
  };
  open_view();
  EXPECT_TRUE(form.mNas->Enabled());
  form.Engine.SearchRunning = true;
  open_view();
  EXPECT_FALSE(form.mNas->Enabled());
  form.Engine.SearchRunning = false;
  open_view();
  EXPECT_TRUE(form.mNas->Enabled());
  form.Close();
}

TEST(OptionsDialog, OkStoresAppliesAndKeepsTheChoicesCancelLastsUntilTheNextShowing) {
  ScratchFolder scratch("options");
  HookedDialogs boxes;
  const std::string ini = IniPath(scratch);
  {
    TLorvexF1 form(ini);
    form.Show();
    EXPECT_TRUE(form.mNas->Enabled());
    OptionsHook hook([&](TLorvexOptions& d) {
      EXPECT_EQ(WindowText(d.Handle()), W("Дополнительные настройки"));
      RECT client;
      ::GetClientRect(d.Handle(), &client);
      EXPECT_EQ(client.right, 389);
      EXPECT_EQ(client.bottom, 247);
      win::SetColorDialogHook([](COLORREF& c) {
        c = RGB(10, 20, 30);
        return true;
      });
      d.Button1Click();  // background
      d.Button7Click();  // hex colour 2
      win::SetColorDialogHook([](COLORREF&) { return false; });  // refused: nothing changes
      d.Button6Click();
      win::SetFontDialogHook([](win::FontChoice& f) {
        f.Name = "Courier New";
        f.Size = 12;
        f.Style = 1;
        f.Color = RGB(0, 0, 255);
        return true;
      });
      d.Button4Click();
      d.PageControl1.SetActivePage(2);
      d.rbAllArh->SetChecked(true);
      d.rbArhMask->SetChecked(false);
      d.rbAllArhClick();
      EXPECT_FALSE(d.arhMask->Enabled());
      d.caSize->SetChecked(true);
      d.caSizeClick();
      EXPECT_TRUE(d.Edit1->Enabled());
      d.Edit1->SetText("");
      for (char ch : std::string("2x0-0")) ::SendMessageA(d.Edit1->Handle(), WM_CHAR, static_cast<WPARAM>(ch), 0);
      EXPECT_EQ(d.Edit1->Text(), "200");
      d.SpinA->SetValue(9);
      d.arhMask->SetText("*.zip;\r\n*.arj");
      d.arhNotMask->SetText("big.zip\r\n");
      d.cDblCl->SetChecked(true);
      d.cArhNam->SetChecked(false);
      d.okClick();
    });
    form.mNas->Click();
    EXPECT_EQ(Ini(ini, "Interface", "BColor"), std::to_string(RGB(10, 20, 30)));
    EXPECT_EQ(Ini(ini, "Interface", "Font"), "Courier New");
    EXPECT_EQ(Ini(ini, "Interface", "Size"), "12");
    EXPECT_EQ(Ini(ini, "Interface", "Style"), "1");
    EXPECT_EQ(Ini(ini, "HEX", "Color2"), std::to_string(RGB(10, 20, 30)));
    EXPECT_EQ(Ini(ini, "HEX", "Color1"), "0");
    EXPECT_EQ(Ini(ini, "ARHIV", "MaxSubA"), "9");
    EXPECT_EQ(Ini(ini, "ARHIV", "AllFies"), "1");
    EXPECT_EQ(Ini(ini, "ARHIV", "MaxArhSize"), "200");
    EXPECT_EQ(Ini(ini, "ARHIV", "MaxArhSizeCh"), "1");
    EXPECT_EQ(Ini(ini, "ARHIV", "Mask"), "*.zip;*.arj");
    EXPECT_EQ(Ini(ini, "ARHIV", "NotMask"), "big.zip");
    EXPECT_EQ(Ini(ini, "OTHER", "DblClick"), "1");
    // Applied at once: the search's archive options, the double click, the colours.
    EXPECT_TRUE(form.Options.DblClick);
    EXPECT_TRUE(form.Options.AllFies);
    EXPECT_EQ(form.Options.Mask, "*.zip;*.arj");
    EXPECT_EQ(form.Settings.Color2, RGB(10, 20, 30));
    EXPECT_EQ(form.Settings.ViewFont.Name, "Courier New");
    EXPECT_TRUE(boxes.messages.empty());

    // Cancel: the change is in force until the dialog is shown again.
    OptionsHook cancel([](TLorvexOptions& d) {
      d.cDblCl->SetChecked(false);
      d.cancelClick();
    });
    form.mNas->Click();
    EXPECT_FALSE(form.Options.DblClick);
    EXPECT_EQ(Ini(ini, "OTHER", "DblClick"), "1");
    bool reloaded = false;
    OptionsHook look([&](TLorvexOptions& d) {
      reloaded = d.cDblCl->Checked();
      d.cancelClick();
    });
    form.mNas->Click();
    EXPECT_TRUE(reloaded);
    form.Close();
  }
  TLorvexF1 again(ini);
  EXPECT_TRUE(again.Options.DblClick);
  EXPECT_EQ(again.Options.MaxSubA, 9);
  EXPECT_FALSE(again.Options.SaveArh);
  EXPECT_EQ(again.OptionsDlg->Edit1->Text(), "200");
  EXPECT_EQ(again.Settings.BColor, RGB(10, 20, 30));
}

TEST(OptionsDialog, ClearedArchiveSizeStoresZeroWithTheLimitOff) {
  ScratchFolder scratch("options-size");
  const std::string ini = IniPath(scratch);
  TLorvexOptions d(ini);
  d.caSize->SetChecked(true);
  d.Edit1->SetText("");
  d.okClick();
  EXPECT_EQ(d.ModalResult(), IDOK);
  EXPECT_EQ(Ini(ini, "ARHIV", "MaxArhSize"), "0");
  EXPECT_EQ(Ini(ini, "ARHIV", "MaxArhSizeCh"), "0");
  EXPECT_FALSE(d.caSize->Checked());
}

}  // namespace

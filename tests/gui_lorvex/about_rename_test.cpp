// The About box and the rename dialog under Wine.
#include <gtest/gtest.h>

#include "dialogs/win32_lorvex_about.h"
#include "dialogs/win32_lorvex_rename.h"
#include "lorvex_harness.h"
#include "win/dialog_form.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

TEST(AboutBox, ShowsTheVersionAndClosesWithOk) {
  ScratchFolder scratch("about");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  EXPECT_TRUE(form.About2->Enabled());
  std::string version;
  bool borderless = false;
  RECT client{};
  win::DialogForm::SetModalHook([&](win::DialogForm& d) {
    auto& box = static_cast<dialogs::TLorvexAbout&>(d);
    version = WindowText(box.Label8.Handle());
    borderless = (::GetWindowLongA(box.Handle(), GWL_STYLE) & WS_CAPTION) == 0;
    ::GetClientRect(box.Handle(), &client);
    box.Button1Click();
  });
  form.About2->Click();
  win::DialogForm::SetModalHook(nullptr);
  EXPECT_EQ(version, "Version 3.13");
  EXPECT_TRUE(borderless);
  EXPECT_EQ(client.right, 324);  // 320 inside a 2-pixel frame
  EXPECT_TRUE(::IsWindowEnabled(form.Handle()));
}

TEST(RenameDialog, OkGivesTheEditTextAndEnterOrEscDoNothing) {
  std::string seen;
  win::DialogForm::SetModalHook([&](win::DialogForm& d) {
    auto& r = static_cast<dialogs::TLorvexRename&>(d);
    seen = r.Edit1.Text();
    EXPECT_EQ(WindowText(r.Handle()), W("Переименование файла"));
    // Neither button is the default or the cancel button.
    EXPECT_EQ(HIWORD(::SendMessageA(r.Handle(), DM_GETDEFID, 0, 0)), 0);
    ::SendMessageA(r.Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(r.ModalResult(), 0);
    r.Edit1.SetText(W("новое.txt"));
    r.Button1.Click();
  });
  EXPECT_EQ(dialogs::AskNewName(nullptr, W("старое.txt")), W("новое.txt"));
  EXPECT_EQ(seen, W("старое.txt"));
  win::DialogForm::SetModalHook([](win::DialogForm& d) {
    static_cast<dialogs::TLorvexRename&>(d).Edit1.SetText("x.txt");
    ::SendMessageA(d.Handle(), WM_CLOSE, 0, 0);  // the close box counts as cancel
  });
  EXPECT_EQ(dialogs::AskNewName(nullptr, "a.txt"), "");
  win::DialogForm::SetModalHook(nullptr);
}

}  // namespace

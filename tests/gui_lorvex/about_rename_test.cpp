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
  // The hook runs inside the modal loop in place of a user. It reads the label, the style and the
  // client size, then presses OK.
  win::DialogForm::SetModalHook([&](win::DialogForm& d) {
    auto& box = static_cast<dialogs::TLorvexAbout&>(d);
    version = WindowText(box.Label8.Handle());
    // The box counts as borderless when no WS_CAPTION bits are set in its style.
    borderless = (::GetWindowLongA(box.Handle(), GWL_STYLE) & WS_CAPTION) == 0;
    ::GetClientRect(box.Handle(), &client);
    box.Button1Click();
  });
  form.About2->Click();
  // The hook is cleared so that later dialogs are not driven by a lambda whose captured locals
  // have gone.
  win::DialogForm::SetModalHook(nullptr);
  EXPECT_EQ(version, "Version 3.13");
  EXPECT_TRUE(borderless);
  EXPECT_EQ(client.right, 324);  // 320 inside a 2-pixel frame
  // Once the modal box closes, the owner window must be enabled again.
  EXPECT_TRUE(::IsWindowEnabled(form.Handle()));
}

TEST(RenameDialog, OkOrEnterGiveTheEditTextEscCancels) {
  std::string seen;
  win::DialogForm::SetModalHook([&](win::DialogForm& d) {
    auto& r = static_cast<dialogs::TLorvexRename&>(d);
    // The hook sees the name AskNewName was given before it replaces the text and presses OK.
    seen = r.Edit1.PathText();
    EXPECT_EQ(WindowText(r.Handle()), W("Переименование файла"));
    r.Edit1.SetPathText(P("новое.txt"));
    r.Button1.Click();
  });
  EXPECT_EQ(dialogs::AskNewName(nullptr, P("старое.txt")), P("новое.txt"));
  EXPECT_EQ(seen, P("старое.txt"));
  // Enter in the edit box is OK, Esc is Cancel, through the dialog manager.
  for (const auto& [key, want] : {std::pair{VK_RETURN, "typed.txt"}, std::pair{VK_ESCAPE, ""}}) {
    // The key is copied into a WPARAM so the lambda can capture it by value.
    const WPARAM pressed = key;
    win::DialogForm::SetModalHook([pressed](win::DialogForm& d) {
      auto& r = static_cast<dialogs::TLorvexRename&>(d);
      r.Edit1.SetText("typed.txt");
      // A hand-built WM_KEYDOWN passed to IsDialogMessageA reaches the default and cancel handling
      // just as a real keypress would.
      MSG m{r.Edit1.Handle(), WM_KEYDOWN, pressed, 0, 0, {}};
      ::IsDialogMessageA(r.Handle(), &m);
    });
    // Enter returns the typed text. Esc returns an empty string.
    EXPECT_EQ(dialogs::AskNewName(nullptr, "a.txt"), want) << pressed;
  }
  win::DialogForm::SetModalHook([](win::DialogForm& d) {
    static_cast<dialogs::TLorvexRename&>(d).Edit1.SetText("x.txt");
    ::SendMessageA(d.Handle(), WM_CLOSE, 0, 0);  // the close box counts as cancel
  });
  // Closing the window returns an empty string even though the edit box holds "x.txt".
  EXPECT_EQ(dialogs::AskNewName(nullptr, "a.txt"), "");
  win::DialogForm::SetModalHook(nullptr);
}

}  // namespace

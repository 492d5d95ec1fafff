// TLorvexF1's side of its dialogs: the folder dialog and the options dialog
// live as long as the window and hold the values the search reads; the About
// box is made for each showing.
#include <windows.h>

#include "dialogs/win32_lorvex_about.h"
#include "dialogs/win32_lorvex_options.h"
#include "dialogs/win32_lorvex_sel_dir.h"
#include "mainwindow/win32_lorvex_f1.h"
#include "os/path.h"
#include "win/choose_dialogs.h"
#include "win/shell_actions.h"

namespace mainwindow {

namespace {

win::FontChoice ChoiceOf(const dialogs::FontSetting& f) {
  win::FontChoice c;
  c.Name = f.Name;
  c.Size = f.Size;
  c.Charset = f.Charset;
  c.Style = f.Style;
  c.Color = win::RgbOfStoredColor(f.Color);
  return c;
}

}  // namespace

void TLorvexF1::CreateDialogs() {
  SelDir = std::make_unique<dialogs::TLorvexSelDir>(settings_path_);
  OptionsDlg = std::make_unique<dialogs::TLorvexOptions>(settings_path_);
  // From here on the dialogs' controls are what the search reads; the size
  // limits are the values read at start, kept within what the dialog's
  // fields hold.
  FolderSettings = SelDir->Data();
  Options = OptionsDlg->Data();
  SendToDir = win::Shell().SendToFolder();
  if (!SendToDir.empty()) SendToDir = os::WithTrailingSeparator(SendToDir);
  bDir.OnClick = [this] { Button3Click(); };
}

void TLorvexF1::Button3Click() {
  if (!SelDir || Engine.SearchRunning) return;
  // The folder button's menu may have changed ticks since the last showing.
  SelDir->SetFolders(FolderSettings.Folders);
  const int result = SelDir->ShowModal(Handle());
  FocusQuery();
  dialogs::FolderDialogSettings folders = SelDir->Data();
  if (result == IDOK) {
    FolderSettings = folders;
    UpdateCaption();
    return;
  }
  // Cancelled: the controls keep their changes and the search uses them,
  // but the size limits and the caption stay as they were.
  folders.maxFileSize = FolderSettings.maxFileSize;
  folders.minFileSize = FolderSettings.minFileSize;
  FolderSettings = folders;
}

void TLorvexF1::mNasClick() {
  if (!OptionsDlg || Engine.SearchRunning) return;
  const int result = OptionsDlg->ShowModal(Handle());
  FocusQuery();
  // What the controls hold is in force until the next showing reloads them.
  Options = OptionsDlg->Data();
  if (result == IDOK) ApplyLook();
}

void TLorvexF1::ApplyLook() {
  Settings.ViewFont = Options.ViewFont;
  Settings.BColor = Options.BColor;
  Settings.HexFont = Options.HexFont;
  Settings.Color1 = Options.Color1;
  Settings.Color2 = Options.Color2;
  Settings.Color3 = Options.Color3;
  // The viewer: caret, selection and top line survive the font change.
  const long caret = Memo1.Caret(), length = Memo1.SelectionLength();
  const int top = Memo1.TopLine();
  if (HFONT font = win::MakeFont(ChoiceOf(Options.ViewFont))) {
    Memo1.SetFont(font);
    if (memo_font_) ::DeleteObject(memo_font_);
    memo_font_ = font;
  }
  const COLORREF text = win::RgbOfStoredColor(Options.ViewFont.Color);
  const COLORREF back = win::RgbOfStoredColor(Options.BColor);
  Memo1.SetColors(text, back);
  Memo1.SetHighlightColors(win::RgbOfStoredColor(Options.FColor), win::RgbOfStoredColor(Options.HColor));
  Memo1.SetSelection(caret, length);
  Memo1.SetTopLine(top);
  ListView.SetColors(text, back);
  FndStr.SetColors(text, back);
  ListView.Refresh();
  // The hex view: its font and colours.
  if (HFONT font = win::MakeFont(ChoiceOf(Options.HexFont))) {
    HexView.SetViewFont(font);
    if (hex_font_) ::DeleteObject(hex_font_);
    hex_font_ = font;
  }
  HexView.SetFontColour(static_cast<controls::Colour>(win::RgbOfStoredColor(Options.HexFont.Color)));
  controls::TColors& hex = HexView.Model().colors;
  hex.Background = static_cast<controls::Colour>(Options.BColor);
  hex.Offset = static_cast<controls::Colour>(win::RgbOfStoredColor(Options.Color1));
  hex.EvenColumn = static_cast<controls::Colour>(win::RgbOfStoredColor(Options.Color2));
  hex.OddColumn = static_cast<controls::Colour>(win::RgbOfStoredColor(Options.Color3));
  HexView.Repaint();
  // The highlight words again, so the new colours take effect.
  keychan();
}

void TLorvexF1::About1Click() {
  dialogs::TLorvexAbout box;
  box.ShowModal(Handle());
}

}  // namespace mainwindow

#include "dialogs/win32_lorvex_rename.h"

#include "dialogs/dialog_texts.h"

namespace dialogs {

TLorvexRename::TLorvexRename() : Label1(this, 16, 4, DlgTexts().rename_prompt) {
  const DialogTexts& t = DlgTexts();
  SetCaption(t.rename_caption);
  SetFont("MS Sans Serif", 11);
  SetBorder(win::DialogBorder::Dialog);
  SetClientSize(269, 94);
  // Centred across its 241-pixel box.
  Label1.SetLeft(16 + (241 - Label1.Width()) / 2);
  Button2.SetText(t.cancel);
  Button1.OnClick = [this] { EndModal(IDOK); };
  Button2.OnClick = [this] { EndModal(IDCANCEL); };
  // Enter takes the typed name, Esc leaves the file as it is.
  SetDefaultButton(&Button1);
  SetCancelButton(&Button2);
}

std::string AskNewName(HWND owner, const std::string& name) {
  TLorvexRename dialog;
  // The name is shown and typed through the wide text, so every letter survives.
  dialog.Edit1.SetPathText(name);
  return dialog.ShowModal(owner) == IDOK ? dialog.Edit1.PathText() : std::string();
}

}  // namespace dialogs

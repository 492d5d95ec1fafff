// TLorvexRename: asks for a new file name. OK is the default button (Enter)
// and the other the cancel button (Esc).
#pragma once

#include <string>

#include "win/dialog_form.h"
#include "win/standard_controls.h"

namespace dialogs {

class TLorvexRename : public win::DialogForm {
 public:
  TLorvexRename();
  win::Label Label1;
  win::Edit Edit1{this, 16, 27, 241, 21};
  win::Button Button1{this, 50, 60, 88, 25, "OK"};
  win::Button Button2{this, 138, 60, 88, 25, ""};
};

// Shows the dialog over `owner` with `name` in its edit box; the edit text
// when it ends with OK, otherwise an empty name.
std::string AskNewName(HWND owner, const std::string& name);

}  // namespace dialogs

// A form shown modally over its owner: ShowModal runs until a button (or the
// close box) ends it with a result. Tests take the user's part through a hook
// that gets the dialog while it is shown and ends it.
#pragma once

#include <functional>

#include "win/form.h"

namespace win {

enum class DialogBorder {
  Sizeable,  // caption, system menu and maximise box, resizable
  Dialog,    // caption and system menu, fixed size
  None,      // no caption and no border of its own
};

class DialogForm : public Form {
 public:
  DialogForm();
  void SetBorder(DialogBorder border);
  // Outer size from the size of the client area.
  void SetClientSize(int width, int height);
  void CenterOn(HWND owner);

  // Shows the form over `owner` (disabled meanwhile) and returns the result:
  // IDOK, IDCANCEL (also for the close box), or what EndModal was given.
  int ShowModal(HWND owner);
  void EndModal(int result);
  int ModalResult() const { return result_; }
  bool InModal() const { return in_modal_; }

  // Runs while the dialog is shown instead of the message loop; when it
  // returns without ending the dialog, the result is IDCANCEL.
  using ModalHook = std::function<void(DialogForm& dialog)>;
  static void SetModalHook(ModalHook hook);

 private:
  int result_ = 0;
  bool in_modal_ = false;
};

}  // namespace win

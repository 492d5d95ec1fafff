// TLorvexAbout: the borderless information box with the program's picture
// and version; it can be dragged by any point of its surface.
#pragma once

#include "win/dialog_controls.h"
#include "win/dialog_form.h"
#include "win/panel.h"
#include "win/standard_controls.h"

namespace dialogs {

class TLorvexAbout : public win::DialogForm {
 public:
  TLorvexAbout();
  ~TLorvexAbout() override;

  win::Panel Panel1{this};
  win::Panel Panel2{&Panel1};
  win::PaintBox Image1{&Panel2, 8, 11, 286, 53};
  win::Label Label8{&Panel2, 8, 66, "Version 0.0"};
  win::Button Button1{&Panel1, 234, 145, 71, 26, "OK"};

  void FormShow();
  void Button1Click();
  // Starts moving the box with the mouse.
  void Panel1MouseDown();

 private:
  static LRESULT CALLBACK DragProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR data);
  void DrawPicture(HDC dc, const RECT& area);
  HFONT label_font_ = nullptr;
};

}  // namespace dialogs

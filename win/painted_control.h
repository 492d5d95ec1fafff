// The base of our own controls: a window class of their own, painted whole
// in Paint (no background erase), every other message to HandleMessage.
#pragma once

#include "win/control.h"

namespace win {

class PaintedControl : public Control {
 protected:
  explicit PaintedControl(Container* parent) : Control(parent) {}
  // Registers `class_name` once (double clicks on, `cursor` a system cursor
  // id) and creates the window.
  void CreatePainted(const wchar_t* class_name, LPCSTR cursor, DWORD style, DWORD ex_style = 0);
  virtual void Paint(HDC dc) = 0;
  // Messages other than painting; the default is the system's handling.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

}  // namespace win

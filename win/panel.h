// A plain container window in the face colour, without a bevel.
#pragma once

#include "win/control.h"

namespace win {

class Panel : public Container {
 public:
  explicit Panel(Container* parent);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

}  // namespace win

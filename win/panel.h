// A plain container window in the face colour, without a bevel.
#pragma once

#include "win/control.h"

namespace win {

enum class PanelBevel { None, Lowered, Single };

class Panel : public Container {
 public:
  explicit Panel(Container* parent);
  void SetBevel(PanelBevel bevel);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

}  // namespace win

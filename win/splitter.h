// A vertical bar between two panes; dragging it resizes the pane on its
// left live, keeping both panes at least `min_size` pixels wide.
#pragma once

#include <functional>

#include "win/control.h"

namespace win {

class Splitter : public Control {
 public:
  Splitter(Container* parent, Control* left_pane, int width, int min_size);
  // After a drag has ended.
  std::function<void()> OnMoved;

  // Moves the bar as a drag by `dx` pixels would (tests use it directly).
  void DragBy(int dx);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  Control* pane_;
  int min_size_;
  int drag_start_x_ = 0;
  bool dragging_ = false;
};

}  // namespace win

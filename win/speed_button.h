// A flat toolbar button with a picture drawn by its owner; it can latch
// (stay shown pressed).
#pragma once

#include <functional>

#include "win/control.h"

namespace win {

class SpeedButton : public Control {
 public:
  SpeedButton(Container* parent, int left, int top, int width, int height);
  // Draws the picture into the button's rectangle.
  std::function<void(HDC dc, const RECT& rect, bool enabled)> Glyph;
  std::function<void()> OnClick;
  // Latched: shown pressed until released again.
  bool Down() const { return down_; }
  void SetDown(bool down);
  void Click();
  void Repaint();

  void HandleCommand(int code) override;
  bool HandleDrawItem(DRAWITEMSTRUCT* item) override;

 private:
  bool down_ = false;
};

}  // namespace win

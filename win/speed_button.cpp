/*
 * An owner-drawn toolbar button that can latch. SetDown stores the latch and invalidates,
 * HandleDrawItem paints a flat face that is sunk while latched or held, and BN_CLICKED reaches
 * OnClick through Click. Clicking never changes the latch; a caller sets it with SetDown.
 */
#include "win/speed_button.h"

namespace win {

SpeedButton::SpeedButton(Container* parent, int left, int top, int width, int height)
    : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle("BUTTON", "", WS_VISIBLE | BS_OWNERDRAW);
}

void SpeedButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  Repaint();
}

void SpeedButton::Repaint() { ::InvalidateRect(Handle(), nullptr, TRUE); }

void SpeedButton::Click() {
  if (Enabled() && OnClick) OnClick();
}

void SpeedButton::HandleCommand(int code) {
  if (code == BN_CLICKED) Click();
}

bool SpeedButton::HandleDrawItem(DRAWITEMSTRUCT* item) {
  RECT r = item->rcItem;
  bool pressed = down_ || (item->itemState & ODS_SELECTED);
  bool enabled = !(item->itemState & ODS_DISABLED);
  ::FillRect(item->hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(item->hDC, &r, pressed ? EDGE_SUNKEN : BDR_RAISEDINNER, BF_RECT);
  RECT glyph = r;
  ::InflateRect(&glyph, -3, -3);
  // For a 24x24 button the glyph gets (3,3)-(21,21), which moves to (4,4)-(22,22) while pressed.
  if (pressed) ::OffsetRect(&glyph, 1, 1);
  if (Glyph) Glyph(item->hDC, glyph, enabled);
  return true;
}

}  // namespace win

// TKtGrButton: a painted button with a gradient face, a glyph, a caption
// and an optional drop-down menu marked by a small triangle.
#pragma once

#include <functional>
#include <string>

#include "controls/kt_gr_button_paint.h"
#include "win/painted_control.h"
#include "win/popup_menu.h"

namespace controls {

class TKtGrButton : public win::PaintedControl {
 public:
  explicit TKtGrButton(win::Container* parent);
  ~TKtGrButton() override;

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // A copy of the bitmap is kept; the colour of its bottom-left pixel is
  // left out when it is drawn. Null or an empty bitmap empties the glyph.
  void SetGlyph(HBITMAP bitmap);
  void SetGlyphPos(TGlyphPos pos);
  void SetJustification(TJustification j);
  void SetSpacing(int spacing);
  void SetTextStyle(TTextStyle style);
  void SetColor(COLORREF color);
  void SetGrayedInactive(bool on);
  void SetVertical(bool on);
  void SetLightColor(COLORREF color);
  void SetShadowColor(COLORREF color);
  void SetBevelWidth(int width);
  void SetFlat(bool on);
  bool Down() const { return down_; }
  void SetDown(bool down);
  void SetGroupIndex(int index);
  void SetDropDownMenu(win::PopupMenu* menu);
  win::PopupMenu* DropDownMenu() const { return menu_; }
  void SetMarkDropDown(bool on);

  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

  // The left button pressed and released over the button, as the user's.
  void PressAndRelease();
  void Repaint();


 private:
  void Paint(HDC dc) override;
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void MouseDown();
  void MouseUp(bool inside);
  void SetHot(bool hot);

  std::string caption_;
  HBITMAP glyph_ = nullptr;
  int glyph_width_ = 0, glyph_height_ = 0;
  COLORREF transparent_ = 0;
  TGlyphPos glyph_pos_ = gpCenter;
  TJustification justification_ = jCenter;
  int spacing_ = 1;
  TTextStyle text_style_ = tsInset;
  COLORREF color_;
  bool grayed_inactive_ = true;
  bool vertical_ = false;
  COLORREF light_, shadow_;
  int bevel_width_ = 1;
  bool flat_ = false;
  bool down_ = false;
  int group_index_ = 0;
  win::PopupMenu* menu_ = nullptr;
  bool mark_drop_down_ = false;
  bool hot_ = false, pressed_ = false;
};

}  // namespace controls

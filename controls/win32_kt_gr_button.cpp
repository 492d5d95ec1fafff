/*
 * A Win32 owner-drawn button with a gradient or plain face, an optional glyph bitmap, a caption, a
 * drop-down mark and a bevel frame. Setters store a property and repaint. Paint builds an
 * off-screen image with the arithmetic helpers (GradientColor, CaptionOrigin, GlyphOrigin,
 * DropDownMarkPixels, FrameFor) and copies it to the window. Mouse messages drive pressed_ and
 * hot_ through MouseDown, MouseUp and SetHot; a button with a popup menu shows the menu on press
 * instead of raising OnClick. Every live button is kept in one static list, so SetDown can release
 * the others of the same parent and group.
 */
#include "controls/win32_kt_gr_button.h"

#include <windowsx.h>

#include <algorithm>

#include <vector>

#include "win/application.h"

namespace controls {

namespace {

Rgb ToRgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Every button of one parent, for the grouping of Down.
std::vector<TKtGrButton*>& AllButtons() {
  // The constructor adds each button here and the destructor removes it, so the list holds only
  // live buttons.
  static std::vector<TKtGrButton*> buttons;
  return buttons;
}

}  // namespace

TKtGrButton::TKtGrButton(win::Container* parent)
    : win::PaintedControl(parent),
      color_(::GetSysColor(COLOR_BTNFACE)),
      light_(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      shadow_(::GetSysColor(COLOR_BTNSHADOW)) {
  // Sizes the button to 25 by 25 before its window is created.
  SetBounds(0, 0, 25, 25);
  CreatePainted(L"TKtGrButton", IDC_ARROW, WS_VISIBLE);
  AllButtons().push_back(this);
}

TKtGrButton::~TKtGrButton() {
  auto& all = AllButtons();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // glyph_ is this button's own copy (see SetGlyph), so it is freed here.
  if (glyph_) ::DeleteObject(glyph_);
}

void TKtGrButton::Repaint() {
  // Does nothing before the window exists. UpdateWindow paints at once instead of waiting for the
  // message loop.
  if (Handle()) {
    ::InvalidateRect(Handle(), nullptr, FALSE);
    ::UpdateWindow(Handle());
  }
}

void TKtGrButton::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  SetText(caption);
  Repaint();
}

void TKtGrButton::SetGlyph(HBITMAP bitmap) {
  if (glyph_) ::DeleteObject(glyph_);
  glyph_ = nullptr;
  glyph_width_ = glyph_height_ = 0;
  BITMAP info{};
  // GetObjectA must succeed and report a positive height; otherwise the button is left without a
  // glyph.
  if (bitmap && ::GetObjectA(bitmap, sizeof info, &info) && info.bmHeight > 0) {
    // The bitmap is copied, so the caller's bitmap stays the caller's and only the copy is deleted
    // by this class.
    glyph_ = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
    glyph_width_ = info.bmWidth;
    glyph_height_ = info.bmHeight;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, glyph_);
    // The bottom-left pixel's colour is taken as the glyph's transparent colour.
    transparent_ = ::GetPixel(dc, 0, glyph_height_ - 1);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  }
  Repaint();
}

void TKtGrButton::SetGlyphPos(TGlyphPos pos) { glyph_pos_ = pos; Repaint(); }
void TKtGrButton::SetSpacing(int spacing) { spacing_ = spacing; Repaint(); }
void TKtGrButton::SetShadowColor(COLORREF color) { shadow_ = color; Repaint(); }
void TKtGrButton::SetVertical(bool on) { vertical_ = on; Repaint(); }

void TKtGrButton::SetJustification(TJustification j) {
  if (j != justification_) { justification_ = j; Repaint(); }
}
void TKtGrButton::SetTextStyle(TTextStyle style) {
  if (style != text_style_) { text_style_ = style; Repaint(); }
}
void TKtGrButton::SetColor(COLORREF color) {
  if (color != color_) { color_ = color; Repaint(); }
}
void TKtGrButton::SetGrayedInactive(bool on) {
  if (on != grayed_inactive_) { grayed_inactive_ = on; Repaint(); }
}
void TKtGrButton::SetLightColor(COLORREF color) {
  if (color != light_) { light_ = color; Repaint(); }
}
void TKtGrButton::SetBevelWidth(int width) {
  if (width != bevel_width_) { bevel_width_ = width; Repaint(); }
}
void TKtGrButton::SetFlat(bool on) {
  if (on != flat_) { flat_ = on; Repaint(); }
}
void TKtGrButton::SetMarkDropDown(bool on) {
  if (on != mark_drop_down_) { mark_drop_down_ = on; Repaint(); }
}
void TKtGrButton::SetDropDownMenu(win::PopupMenu* menu) {
  menu_ = menu;
  if (mark_drop_down_) Repaint();
}

void TKtGrButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  // Group index 0 means no grouping. Otherwise, going down releases every other down button with
  // the same parent and index. Their down_ is cleared directly, without their own SetDown.
  if (down && group_index_ != 0) {
    for (TKtGrButton* other : AllButtons())
      if (other != this && other->Parent() == Parent() && other->group_index_ == group_index_ &&
          other->down_) {
        other->down_ = false;
        other->Repaint();
      }
  }
  Repaint();
}

void TKtGrButton::SetGroupIndex(int index) {
  group_index_ = index;
  // Leaving every group also releases the button.
  if (index == 0 && down_) SetDown(false);
}

void TKtGrButton::SetHot(bool hot) {
  if (hot == hot_) return;
  hot_ = hot;
  if (hot && OnMouseEnter) OnMouseEnter();
  if (!hot && OnMouseLeave) OnMouseLeave();
  if (hot) {
    // Asks for a WM_MOUSELEAVE, which clears the hot state when the pointer leaves.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    ::TrackMouseEvent(&track);
  }
  Repaint();
}

void TKtGrButton::MouseDown() {
  // A disabled button ignores presses.
  if (!Enabled()) return;
  pressed_ = true;
  Repaint();
  if (!menu_) {
    ::SetCapture(Handle());
    return;
  }
  // ProcessMessages may dispatch a pending button-up whose MouseUp clears pressed_. It is
  // therefore set again before the menu opens.
  win::Application::ProcessMessages();
  pressed_ = true;
  Repaint();
  RECT r;
  ::GetWindowRect(Handle(), &r);
  // The menu opens below the button's bottom-left corner, in screen coordinates. The pressed look
  // is dropped once Popup returns.
  menu_->Popup(r.left, r.bottom, Handle());
  pressed_ = false;
  Repaint();
}

void TKtGrButton::MouseUp(bool inside) {
  bool was_pressed = pressed_;
  pressed_ = false;
  if (::GetCapture() == Handle()) ::ReleaseCapture();
  Repaint();
  // OnClick fires only for a press that started on this button, released inside it, on a button
  // without a menu.
  if (was_pressed && inside && !menu_ && OnClick) OnClick();
}

void TKtGrButton::PressAndRelease() {
  MouseDown();
  // With a menu, the press shows the menu and the release then raises nothing.
  MouseUp(true);
}

void TKtGrButton::Paint(HDC target) {
  RECT rect;
  ::GetClientRect(Handle(), &rect);
  const int w = rect.right, h = rect.bottom;
  HDC dc = ::CreateCompatibleDC(target);
  HBITMAP bitmap = ::CreateCompatibleBitmap(target, w > 0 ? w : 1, h > 0 ? h : 1);
  HGDIOBJ old_bitmap = ::SelectObject(dc, bitmap);

  // Background.
  if (grayed_inactive_) {
    const int n = vertical_ ? h : w;
    for (int i = 0; i <= n; ++i) {
      Rgb c = GradientColor(ToRgb(light_), ToRgb(shadow_), i, n);
      HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(c.r, c.g, c.b));
      HGDIOBJ old = ::SelectObject(dc, pen);
      if (vertical_) {
        ::MoveToEx(dc, 0, i, nullptr);
        ::LineTo(dc, w, i);
      } else {
        ::MoveToEx(dc, i, 0, nullptr);
        ::LineTo(dc, i, h);
      }
      ::SelectObject(dc, old);
      ::DeleteObject(pen);
    }
  } else {
    HBRUSH brush = ::CreateSolidBrush(color_);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
  }

  // Caption.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? ::SelectObject(dc, font) : nullptr;
  RECT need{0, 0, 0, 0};
  if (!caption_.empty())
    ::DrawTextA(dc, caption_.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
  ButtonMetrics m;
  m.width = w;
  m.height = h;
  m.caption_width = need.right;
  m.caption_height = need.bottom;
  m.glyph_width = glyph_width_;
  m.glyph_height = glyph_height_;
  m.spacing = spacing_;
  m.glyph_pos = glyph_pos_;
  m.justification = justification_;
  m.pressed = pressed_;
  if (!caption_.empty()) {
    PaintPoint at = CaptionOrigin(m);
    ::SetBkMode(dc, TRANSPARENT);
    auto draw_at = [&](int x, int y, COLORREF colour) {
      RECT r{x, y, x + need.right, y + need.bottom};
      ::SetTextColor(dc, colour);
      ::DrawTextA(dc, caption_.c_str(), -1, &r,
                  DT_SINGLELINE | (justification_ == jCenter ? DT_CENTER : DT_LEFT));
    };
    // The raised style draws a highlight copy one pixel up-left, inset draws it one pixel
    // down-right, and then the caption is drawn on top.
    if (text_style_ == tsRaised) draw_at(at.x - 1, at.y - 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    if (text_style_ == tsInset) draw_at(at.x + 1, at.y + 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // A disabled button draws its caption in the system gray text colour.
    draw_at(at.x, at.y, Enabled() ? ::GetSysColor(COLOR_BTNTEXT) : ::GetSysColor(COLOR_GRAYTEXT));
  }
  if (old_font) ::SelectObject(dc, old_font);

  // Drop-down mark.
  if (mark_drop_down_) {
    // The mark turns red while the button is pressed.
    COLORREF mark = pressed_ ? RGB(255, 0, 0) : ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (const MarkPixel& p : DropDownMarkPixels(w, h, pressed_))
      ::SetPixel(dc, p.x, p.y, p.colour == MarkColour::Mark ? mark : highlight);
  }

  // Glyph, its transparent colour left out.
  if (glyph_) {
    // The glyph is drawn after the caption and mark, so it covers them where they overlap.
    PaintPoint at = GlyphOrigin(m);
    HDC glyph_dc = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(glyph_dc, glyph_);
    ::TransparentBlt(dc, at.x, at.y, glyph_width_, glyph_height_, glyph_dc, 0, 0, glyph_width_,
                     glyph_height_, transparent_);
    ::SelectObject(glyph_dc, old);
    ::DeleteDC(glyph_dc);
  }

  // Frame.
  switch (FrameFor(bevel_width_, flat_, hot_, pressed_, down_)) {
    case FrameKind::Sunken: {
      ::DrawEdge(dc, &rect, BDR_SUNKENINNER, BF_TOPLEFT);
      ::DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
      RECT inner = rect;
      ::InflateRect(&inner, -1, -1);
      ::DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_TOPLEFT);
      break;
    }
    case FrameKind::Raised: {
      ::DrawEdge(dc, &rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
      RECT inner = rect;
      inner.right -= 1;
      inner.bottom -= 1;
      ::DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_TOPLEFT);
      inner.left += 1;
      inner.top += 1;
      ::DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
      break;
    }
    case FrameKind::None:
      break;
  }

  ::BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, old_bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

LRESULT TKtGrButton::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown();
      return 0;
    case WM_LBUTTONUP: {
      POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      RECT r;
      ::GetClientRect(Handle(), &r);
      // Only a release inside the client area counts as a click.
      MouseUp(::PtInRect(&r, pt) != FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Every mouse move reports hot; SetHot does nothing if the button is already hot.
      SetHot(true);
      return 0;
    case WM_MOUSELEAVE:
      SetHot(false);
      return 0;
    case WM_ENABLE:
      // Enabling or disabling changes the caption colour.
      Repaint();
      return 0;
    // Alt + the caption's "&" letter: the dialog manager finds the button by
    // its caption and clicks it; that is a full press and release.
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case BM_CLICK:
      // Hidden or disabled buttons ignore BM_CLICK. Pending messages are processed between the
      // steps, so the pressed look is painted before the release.
      if (::IsWindowEnabled(Handle()) && ::IsWindowVisible(Handle())) {
        win::Application::ProcessMessages();
        MouseDown();
        win::Application::ProcessMessages();
        MouseUp(true);
        win::Application::ProcessMessages();
      }
      return 0;
    default:
      break;
  }
  return win::PaintedControl::HandleMessage(msg, wparam, lparam);
}

}  // namespace controls

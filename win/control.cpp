/*
 * Keeps each control's bounds in its own fields and mirrors them to the window with
 * MoveWindowToBounds. A control adds itself to its parent container's child list on construction
 * and removes itself on destruction; the list serves layout, not ownership. CreateHandle asks the
 * owner form for an id, which becomes the child window id, and hands the form's font to the new
 * window. Container::Realign places the visible aligned children into the client area in passes
 * and recurses into nested containers, and SetBounds, SetAlign and SetVisible start a relayout of
 * the parent.
 */
#include "win/control.h"

#include <algorithm>

#include "os/win32_long_path.h"
#include "win/form.h"
#include "win/wide_text.h"

namespace win {

Control::Control(Container* parent) : parent_(parent) {
  // The parent does not own the child; the pointer is only used for layout and is removed in the
  // destructor.
  if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // A form is its own owner form, so it does not unregister an id from itself.
  if (Form* form = OwnerForm(); form && id_ != 0 && form != this) form->UnregisterControl(id_);
  // The window may already be gone, for example when its parent window was destroyed first, hence
  // the IsWindow check.
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

Form* Control::OwnerForm() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  // Null when the topmost ancestor is not a Form.
  return dynamic_cast<Form*>(const_cast<Control*>(c));
}

void Control::CreateHandle(const char* window_class, const std::string& text, DWORD style,
                           DWORD ex_style) {
  CreateHandle(TextToWide(window_class).c_str(), text, style, ex_style);
}

void Control::CreateHandle(const wchar_t* window_class, const std::string& text, DWORD style,
                           DWORD ex_style) {
  HWND parent_hwnd = parent_ ? parent_->Handle() : nullptr;
  Form* form = OwnerForm();
  // The id must exist before the window is created because it is passed as the child window id
  // that the form routes notifications by.
  if (parent_ && form) id_ = form->RegisterControl(this);
  if (parent_) style |= WS_CHILD | WS_CLIPSIBLINGS;
  hwnd_ = ::CreateWindowExW(ex_style, window_class, TextToWide(text).c_str(), style, left_, top_, width_,
                            height_, parent_hwnd,
                            parent_ ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr,
                            ::GetModuleHandleW(nullptr), this);
  // The font is set without a redraw, since the window has just been created.
  if (hwnd_ && form && form->Font())
    ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form->Font()), FALSE);
}

void Control::TakeBoundsFromWindow() {
  if (!hwnd_) return;
  RECT r;
  ::GetWindowRect(hwnd_, &r);
  // GetWindowRect gives screen coordinates; mapping both corners turns them into the parent's
  // client coordinates.
  if (parent_ && parent_->Handle()) ::MapWindowPoints(nullptr, parent_->Handle(),
                                                      reinterpret_cast<POINT*>(&r), 2);
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
}

void Control::MoveWindowToBounds() {
  if (hwnd_) ::MoveWindow(hwnd_, left_, top_, width_, height_, TRUE);
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Compared before the fields are overwritten.
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  // Negative sizes are clamped to 0.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  MoveWindowToBounds();
  // An aligned control makes the parent lay out again, which may replace the bounds just set.
  if (parent_ && align_ != Align::None) parent_->Realign();
  if (resized) {
    // A container whose size changed lays out its own children for the new client area.
    if (auto* container = dynamic_cast<Container*>(this); container && parent_)
      container->Realign();
  }
}

void Control::SetAlign(Align align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

bool Control::Enabled() const { return hwnd_ && ::IsWindowEnabled(hwnd_); }
void Control::SetEnabled(bool enabled) {
  if (hwnd_) ::EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Control::Visible() const {
  return hwnd_ && (::GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}
void Control::SetVisible(bool visible) {
  if (hwnd_) ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
  // Hidden controls take no space in Realign, so the parent is laid out again.
  if (parent_) parent_->Realign();
}

std::string Control::Text() const { return TextFromWide(WindowTextWide(hwnd_)); }

void Control::SetText(const std::string& text) { SetWindowTextWide(hwnd_, TextToWide(text)); }

std::string Control::Utf8Text() const { return os::PathFromWide(WindowTextWide(hwnd_)); }

void Control::SetUtf8Text(const std::string& text) { SetWindowTextWide(hwnd_, os::PathToWide(text)); }

int Container::ClientWidth() const {
  RECT r{};
  if (Handle()) ::GetClientRect(Handle(), &r);
  return r.right - r.left;
}

int Container::ClientHeight() const {
  RECT r{};
  if (Handle()) ::GetClientRect(Handle(), &r);
  return r.bottom - r.top;
}

void Container::Realign() {
  if (!Handle()) return;
  // free is the part of the client area not yet taken; each placed child cuts its edge off it.
  RECT free{0, 0, ClientWidth(), ClientHeight()};
  auto place = [&](Control* c, Align which) {
    // Example: client area 400x300 with a Top child 30 high, a Bottom child 20 high, a Left child
    // 100 wide and a Client child gives Top (0,0,400,30), Bottom (0,280,400,20), Left
    // (0,30,100,250) and Client (100,30,300,250).
    if (c->align_ != which || !c->Visible()) return;
    // Top and Bottom keep their own height and stretch their width; Left and Right keep their
    // width and stretch their height.
    int w = c->width_, h = c->height_;
    switch (which) {
      case Align::Top:
        c->left_ = free.left; c->top_ = free.top;
        c->width_ = free.right - free.left;
        free.top += h;
        break;
      case Align::Bottom:
        c->left_ = free.left; c->top_ = free.bottom - h;
        c->width_ = free.right - free.left;
        free.bottom -= h;
        break;
      case Align::Left:
        c->left_ = free.left; c->top_ = free.top;
        c->height_ = free.bottom - free.top;
        free.left += w;
        break;
      case Align::Right:
        c->left_ = free.right - w; c->top_ = free.top;
        c->height_ = free.bottom - free.top;
        free.right -= w;
        break;
      case Align::Client:
        c->left_ = free.left; c->top_ = free.top;
        c->width_ = free.right - free.left;
        c->height_ = free.bottom - free.top;
        break;
      case Align::None:
        return;
    }
    // Once free space is used up the computed sizes can go negative, so they are clamped to 0.
    c->width_ = std::max(0, c->width_);
    c->height_ = std::max(0, c->height_);
    c->MoveWindowToBounds();
    if (auto* container = dynamic_cast<Container*>(c)) container->Realign();
  };
  // Every Top child is placed before any Bottom child and so on; within one alignment children_
  // order decides.
  for (Align which : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client})
    for (Control* c : children_) place(c, which);
}

}  // namespace win

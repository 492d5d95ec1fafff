// The base of every window of the layer: its handle, its place inside the
// parent's client area and how it is aligned there.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

enum class Align { None, Top, Bottom, Left, Right, Client };

class Container;
class Form;
class PopupMenu;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND Handle() const { return hwnd_; }
  int Id() const { return id_; }
  Container* Parent() const { return parent_; }
  Form* OwnerForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

  Align GetAlign() const { return align_; }
  void SetAlign(Align align);

  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);

  // Window text as Windows-1251 text.
  std::string Text() const;
  void SetText(const std::string& text);
  // Window text that is a name (a path in os/'s form), shown exactly.
  std::string PathText() const { return Utf8Text(); }
  void SetPathText(const std::string& path) { SetUtf8Text(path); }
  // Window text in UTF-8: every letter as typed.
  std::string Utf8Text() const;
  void SetUtf8Text(const std::string& text);

  void SetPopupMenu(PopupMenu* menu) { popup_ = menu; }
  PopupMenu* GetPopupMenu() const { return popup_; }

  // The form's font changed (the control already has the new one).
  virtual void FontChanged() {}

  // Notifications the form routes to the control they come from.
  virtual void HandleCommand(int code) {}
  virtual LRESULT HandleNotify(NMHDR* header) { return 0; }
  // An owner-drawn control paints itself; true when it did.
  virtual bool HandleDrawItem(DRAWITEMSTRUCT* item) { return false; }
  // WM_CTLCOLOR* of the control or of a window inside it; null for the
  // system's colours.
  virtual HBRUSH HandleCtlColor(HDC dc) { return nullptr; }

 protected:
  explicit Control(Container* parent);
  // Creates the window as a child of the parent (or top-level without one),
  // with the form's font.
  void CreateHandle(const wchar_t* window_class, const std::string& text, DWORD style,
                    DWORD ex_style = 0);
  void CreateHandle(const char* window_class, const std::string& text, DWORD style,
                    DWORD ex_style = 0);
  // The size the window really has, after the system has adjusted it.
  void TakeBoundsFromWindow();
  void AttachHandle(HWND hwnd) { hwnd_ = hwnd; }

 private:
  friend class Container;
  void MoveWindowToBounds();

  Container* parent_;
  HWND hwnd_ = nullptr;
  int id_ = 0;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Align align_ = Align::None;
  PopupMenu* popup_ = nullptr;
};

// A control that holds others and arranges its aligned children the way the
// class library does: top, bottom, left and right edges first, then the client.
class Container : public Control {
 public:
  void Realign();
  int ClientWidth() const;
  int ClientHeight() const;
  const std::vector<Control*>& Children() const { return children_; }

 protected:
  explicit Container(Container* parent) : Control(parent) {}

 private:
  friend class Control;
  std::vector<Control*> children_;
};

}  // namespace win

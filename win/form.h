// A top-level window holding controls; routes their notifications back to
// them and keeps the font, the default button and the close rules.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "win/control.h"

namespace win {

class Button;
class MainMenu;

class Form : public Container {
 public:
  Form();
  ~Form() override;

  // Outer size of the window, as the class library's Width and Height are.
  void SetFormSize(int width, int height);
  void CenterOnDesktop();
  void SetCaption(const std::string& caption) { SetText(caption); }
  // A caption that holds names (os/'s path form), shown exactly.
  void SetPathCaption(const std::string& caption) { SetPathText(caption); }
  // A font by face name and character height in pixels, not scaled.
  void SetFont(const std::string& face, int height);
  HFONT Font() const { return font_; }
  void SetDefaultButton(Button* button);
  Button* DefaultButton() const { return default_button_; }
  // The button Esc clicks (none by default).
  void SetCancelButton(Button* button) { cancel_button_ = button; }

  // The menu bar; its shortcuts work while the form or any of its controls
  // has the focus.
  void SetMainMenu(MainMenu* menu);
  MainMenu* GetMainMenu() const { return main_menu_; }
  // The smallest outer size the user can drag the window to (0: no limit).
  void SetMinTrackSize(int width, int height) {
    min_track_width_ = width;
    min_track_height_ = height;
  }

  void Show();
  // Asks `OnCloseQuery`; when it allows, hides the window and fires `OnClose`
  // (the application ends its loop when the main form closes).
  void Close();

  std::function<void(bool& can_close)> OnCloseQuery;
  std::function<void()> OnClose;
  std::function<void()> OnResize;
  // The window was shown for the first time.
  std::function<void()> OnShow;

  // Layer internals: controls register here for the routing of notifications.
  int RegisterControl(Control* control);
  void UnregisterControl(int id);
  Control* ControlById(int id) const;
  Control* ControlByHandle(HWND hwnd) const;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  void ShowContextMenu(HWND source, LPARAM where);

  MainMenu* main_menu_ = nullptr;
  int min_track_width_ = 0, min_track_height_ = 0;
  HFONT font_ = nullptr;
  Button* default_button_ = nullptr;
  Button* cancel_button_ = nullptr;
  std::map<int, Control*> controls_;
  int next_id_ = 100;
};

// Routes the notifications a container window receives to its form.
LRESULT ForwardToForm(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace win

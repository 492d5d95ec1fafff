// A popup menu with items, a default item and a handler that runs before it opens.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win {

class MenuItem {
 public:
  MenuItem(HMENU menu, UINT id, const std::string& caption);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  UINT Id() const { return id_; }
  std::function<void()> OnClick;
  void Click();

 private:
  HMENU menu_;
  UINT id_;
};

class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  MenuItem* AddItem(const std::string& caption, bool is_default = false);
  HMENU Handle() const { return menu_; }

  // Runs `OnPopup`, shows the menu at a screen point and runs the chosen item.
  void Popup(int x, int y, HWND owner);
  std::function<void()> OnPopup;

 private:
  HMENU menu_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace win

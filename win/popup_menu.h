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
  MenuItem(HMENU menu, UINT id, const std::string& caption, bool separator = false);
  MenuItem(HMENU menu, UINT id, const std::wstring& caption, bool separator = false);
  // An item that opens `submenu` (its command id is the submenu's handle).
  MenuItem(HMENU menu, const std::string& caption, HMENU submenu);
  bool IsSeparator() const { return separator_; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Checked() const;
  void SetChecked(bool checked);
  std::string Caption() const;
  // The caption of an item that shows a name (os/'s path form).
  std::string PathCaption() const;
  UINT Id() const { return id_; }
  std::function<void()> OnClick;
  void Click();

 private:
  std::wstring WideCaption() const;
  HMENU menu_;
  UINT id_;
  bool separator_;
};

class PopupMenu {
 public:
  // Command ids of the items start at `first_id` (a submenu takes a range of its own).
  explicit PopupMenu(UINT first_id = 1);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  MenuItem* AddItem(const std::string& caption, bool is_default = false);
  // An item whose caption is a name (os/'s path form), shown exactly.
  MenuItem* AddPathItem(const std::string& path);
  void AddSeparator();
  // An item opening a submenu of this menu; the submenu belongs to this menu.
  PopupMenu* AddSubMenu(const std::string& caption, MenuItem** item = nullptr);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  MenuItem* Item(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
  // Removes the items from `index` on (separators count as items).
  void DeleteItemsFrom(int index);

  // Stands in for the user in tests: gets the menu as it would open and
  // returns the index of the item to choose, or -1 for none.
  using ChooseHook = std::function<int(PopupMenu& menu)>;
  static void SetChooseHook(ChooseHook hook);
  HMENU Handle() const { return menu_; }

  // Runs `OnPopup`, shows the menu at a screen point and runs the chosen item.
  void Popup(int x, int y, HWND owner);
  // The screen point the menu last opened at.
  POINT LastPopupPoint() const { return last_point_; }
  std::function<void()> OnPopup;

 private:
  HMENU menu_;
  bool Dispatch(UINT id);

  std::vector<std::unique_ptr<MenuItem>> items_;
  std::vector<std::unique_ptr<PopupMenu>> submenus_;
  UINT next_id_ = 1;
  POINT last_point_{0, 0};
};

}  // namespace win

// The menu bar of a form: submenus of commands with check marks, shortcuts
// (an accelerator table built from them), items that can be hidden, and
// commands that have only a shortcut.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win {

// A key with its modifiers, read from texts such as "Ctrl+F" or "Alt+N".
struct Shortcut {
  bool ctrl = false, alt = false, shift = false;
  WORD key = 0;  // virtual-key code; 0: none
  static Shortcut Parse(const std::string& text);
  bool operator==(const Shortcut&) const = default;
};

class SubMenu;

class MenuCommand {
 public:
  UINT Id() const { return id_; }
  const std::string& Caption() const { return caption_; }
  const Shortcut& Keys() const { return shortcut_; }
  const std::string& ShortcutText() const { return shortcut_text_; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  std::function<void()> OnClick;
  // Runs OnClick when the command is enabled (hidden commands run too: their
  // shortcut still works).
  void Click();

 private:
  friend class SubMenu;
  friend class MainMenu;
  MenuCommand(SubMenu* owner, UINT id, std::string caption, std::string shortcut_text,
              bool separator);
  UINT Flags() const;
  std::string ShownText() const;

  SubMenu* owner_;
  UINT id_;
  std::string caption_, shortcut_text_;
  Shortcut shortcut_;
  bool separator_;
  bool checked_ = false, enabled_ = true, visible_ = true;
};

class SubMenu {
 public:
  HMENU Handle() const { return menu_; }
  const std::string& Caption() const { return caption_; }
  MenuCommand* AddItem(const std::string& caption, const std::string& shortcut = "");
  void AddSeparator();
  const std::vector<std::unique_ptr<MenuCommand>>& Items() const { return items_; }
  // Runs before the submenu opens.
  std::function<void()> OnPopup;
  ~SubMenu();

 private:
  friend class MainMenu;
  friend class MenuCommand;
  SubMenu(class MainMenu* owner, std::string caption);
  void Place(MenuCommand* item);

  class MainMenu* owner_;
  std::string caption_;
  HMENU menu_;
  std::vector<std::unique_ptr<MenuCommand>> items_;
};

class MainMenu {
 public:
  MainMenu();
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  HMENU Handle() const { return bar_; }
  SubMenu* AddSubMenu(const std::string& caption);
  // A command outside the visible menus, reached by its shortcut only.
  MenuCommand* AddHiddenCommand(const std::string& shortcut);

  // The accelerator table of every shortcut (rebuilt when commands change).
  HACCEL Accelerators();
  // The command a shortcut reaches, or null.
  MenuCommand* FindByShortcut(const Shortcut& keys) const;
  MenuCommand* FindById(UINT id) const;
  // WM_COMMAND from the menu or an accelerator; true when it was ours.
  bool Dispatch(UINT id);
  // WM_INITMENUPOPUP; true when the menu was one of ours.
  bool Popup(HMENU menu);
  const std::vector<std::unique_ptr<SubMenu>>& SubMenus() const { return subs_; }

 private:
  friend class SubMenu;
  UINT NextId() { accel_dirty_ = true; return next_id_++; }

  HMENU bar_;
  std::vector<std::unique_ptr<SubMenu>> subs_;
  std::unique_ptr<SubMenu> hidden_;
  UINT next_id_ = 40000;
  HACCEL accel_ = nullptr;
  bool accel_dirty_ = true;
};

}  // namespace win

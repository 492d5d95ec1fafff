/*
 * Builds a menu bar from submenus whose commands keep their own checked, enabled and visible state
 * beside the Win32 menu, so hidden items can be put back with the right flags. MainMenu hands out
 * command ids from 40000 up. Each new id marks the accelerator table stale, and Accelerators
 * rebuilds it from every parsed shortcut, including those of a hidden submenu that is never put on
 * the bar. WM_COMMAND ids go through Dispatch to FindById and MenuCommand::Click, and
 * WM_INITMENUPOPUP goes through Popup to the submenu's OnPopup.
 */
#include "win/main_menu.h"

#include <cctype>

namespace win {

Shortcut Shortcut::Parse(const std::string& text) {
  Shortcut s;
  std::size_t start = 0;
  // Splits the text on '+' and reads each part; unknown parts are skipped and the last key wins.
  // "Ctrl+Shift+s" sets ctrl and shift with key 'S', because the virtual-key codes of letters and
  // digits equal their upper-case characters. "F5" gives VK_F1 + 4.
  while (start <= text.size()) {
    std::size_t plus = text.find('+', start);
    std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (part == "Ctrl") s.ctrl = true;
    else if (part == "Alt") s.alt = true;
    else if (part == "Shift") s.shift = true;
    else if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
      s.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(part[0])));
    else if (part.size() >= 2 && part[0] == 'F' && std::isdigit(static_cast<unsigned char>(part[1])))
      s.key = static_cast<WORD>(VK_F1 + std::stoi(part.substr(1)) - 1);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return s;
}

// shortcut_ is parsed from shortcut_text_, which is declared before it and so already holds the
// moved text.
MenuCommand::MenuCommand(SubMenu* owner, UINT id, std::string caption, std::string shortcut_text,
                         bool separator)
    : owner_(owner),
      id_(id),
      caption_(std::move(caption)),
      shortcut_text_(std::move(shortcut_text)),
      shortcut_(Shortcut::Parse(shortcut_text_)),
      separator_(separator) {}

// Gives the flags for inserting the item as it now stands, both when it is appended and when it is
// shown again.
UINT MenuCommand::Flags() const {
  if (separator_) return MF_SEPARATOR;
  return MF_STRING | (checked_ ? MF_CHECKED : MF_UNCHECKED) | (enabled_ ? MF_ENABLED : MF_GRAYED);
}

std::string MenuCommand::ShownText() const {
  return shortcut_text_.empty() ? caption_ : caption_ + "\t" + shortcut_text_;
}

void MenuCommand::SetChecked(bool checked) {
  checked_ = checked;
  ::CheckMenuItem(owner_->menu_, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MenuCommand::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ::EnableMenuItem(owner_->menu_, id_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuCommand::SetVisible(bool visible) {
  // Hiding takes the item out of the Win32 menu with RemoveMenu while keeping the object and its
  // state. Showing puts it back through Place.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) owner_->Place(this);
  else ::RemoveMenu(owner_->menu_, id_, MF_BYCOMMAND);
}

void MenuCommand::Click() {
  // Goes by the kept enabled_ field rather than the Win32 menu state; separators never run.
  if (enabled_ && !separator_ && OnClick) OnClick();
}

SubMenu::SubMenu(MainMenu* owner, std::string caption)
    : owner_(owner), caption_(std::move(caption)), menu_(::CreatePopupMenu()) {}

SubMenu::~SubMenu() {
  // A submenu on the bar goes with the bar; the hidden one is ours to free.
  if (::IsMenu(menu_) && owner_ && owner_->hidden_.get() == this) ::DestroyMenu(menu_);
}

MenuCommand* SubMenu::AddItem(const std::string& caption, const std::string& shortcut) {
  // NextId also marks the accelerator table for rebuilding.
  items_.push_back(std::unique_ptr<MenuCommand>(
      new MenuCommand(this, owner_->NextId(), caption, shortcut, false)));
  MenuCommand* item = items_.back().get();
  ::AppendMenuA(menu_, item->Flags(), item->id_, item->ShownText().c_str());
  return item;
}

void SubMenu::AddSeparator() {
  // A separator uses up an id too, but it has no shortcut, so it adds no accelerator.
  items_.push_back(
      std::unique_ptr<MenuCommand>(new MenuCommand(this, owner_->NextId(), "", "", true)));
  ::AppendMenuA(menu_, MF_SEPARATOR, items_.back()->id_, nullptr);
}

void SubMenu::Place(MenuCommand* item) {
  // Its position among the items that are shown.
  UINT position = 0;
  // Counts the shown items before this one. With items A, B (hidden) and C, showing C again
  // inserts it at position 1.
  for (const auto& other : items_) {
    if (other.get() == item) break;
    if (other->visible_) ++position;
  }
  ::InsertMenuA(menu_, position, MF_BYPOSITION | item->Flags(), item->id_,
                item->separator_ ? nullptr : item->ShownText().c_str());
}

MainMenu::MainMenu() : bar_(::CreateMenu()) {}

MainMenu::~MainMenu() {
  if (accel_) ::DestroyAcceleratorTable(accel_);
  hidden_.reset();
  // Submenus are released before the bar is destroyed. A SubMenu that is not the hidden one leaves
  // its menu for the bar to destroy.
  subs_.clear();
  // Destroying the bar destroys the submenus attached to it; a bar still set
  // on a window is destroyed with that window instead.
  if (::IsMenu(bar_)) ::DestroyMenu(bar_);
}

SubMenu* MainMenu::AddSubMenu(const std::string& caption) {
  // With MF_POPUP, the item's id argument carries the submenu handle.
  subs_.push_back(std::unique_ptr<SubMenu>(new SubMenu(this, caption)));
  ::AppendMenuA(bar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(subs_.back()->menu_),
                caption.c_str());
  return subs_.back().get();
}

MenuCommand* MainMenu::AddHiddenCommand(const std::string& shortcut) {
  if (!hidden_) hidden_.reset(new SubMenu(this, ""));
  return hidden_->AddItem("", shortcut);
}

HACCEL MainMenu::Accelerators() {
  // The same table is returned until NextId marks it stale.
  if (!accel_dirty_) return accel_;
  std::vector<ACCEL> table;
  auto collect = [&table](const SubMenu& sub) {
    for (const auto& item : sub.items_) {
      const Shortcut& k = item->shortcut_;
      // Commands without a key get no entry. When there is no entry at all, the table is null.
      if (!k.key) continue;
      ACCEL a{};
      a.fVirt = static_cast<BYTE>(FVIRTKEY | (k.ctrl ? FCONTROL : 0) | (k.alt ? FALT : 0) |
                                  (k.shift ? FSHIFT : 0));
      a.key = k.key;
      a.cmd = static_cast<WORD>(item->id_);
      table.push_back(a);
    }
  };
  for (const auto& sub : subs_) collect(*sub);
  if (hidden_) collect(*hidden_);
  if (accel_) ::DestroyAcceleratorTable(accel_);
  accel_ = table.empty() ? nullptr
                         : ::CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
  accel_dirty_ = false;
  return accel_;
}

MenuCommand* MainMenu::FindByShortcut(const Shortcut& keys) const {
  auto search = [&keys](const SubMenu& sub) -> MenuCommand* {
    for (const auto& item : sub.items_)
      if (item->shortcut_.key && item->shortcut_ == keys) return item.get();
    return nullptr;
  };
  for (const auto& sub : subs_)
    if (MenuCommand* found = search(*sub)) return found;
  return hidden_ ? search(*hidden_) : nullptr;
}

MenuCommand* MainMenu::FindById(UINT id) const {
  auto search = [id](const SubMenu& sub) -> MenuCommand* {
    for (const auto& item : sub.items_)
      if (item->id_ == id) return item.get();
    return nullptr;
  };
  for (const auto& sub : subs_)
    if (MenuCommand* found = search(*sub)) return found;
  return hidden_ ? search(*hidden_) : nullptr;
}

bool MainMenu::Dispatch(UINT id) {
  MenuCommand* item = FindById(id);
  // Ids that are not ours fall through. A known id counts as handled even when Click does nothing.
  if (!item) return false;
  item->Click();
  return true;
}

bool MainMenu::Popup(HMENU menu) {
  // Only bar submenus are checked; the hidden submenu never opens.
  for (const auto& sub : subs_)
    if (sub->menu_ == menu) {
      if (sub->OnPopup) sub->OnPopup();
      return true;
    }
  return false;
}

}  // namespace win

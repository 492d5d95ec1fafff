/*
 * Builds context menus whose MenuItem objects wrap items of a Win32 popup menu and read their
 * state back from it. PopupMenu owns its items and submenus and numbers its items from a first id.
 * On Popup it either shows the menu and dispatches the chosen id through its items and then its
 * submenus, or lets a global choose hook pick an item by index. Captions are converted either as
 * text or as paths.
 */
#include "win/popup_menu.h"

#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace win {

namespace {
PopupMenu::ChooseHook g_choose_hook;
}

MenuItem::MenuItem(HMENU menu, UINT id, const std::string& caption, bool separator)
    : MenuItem(menu, id, TextToWide(caption), separator) {}

MenuItem::MenuItem(HMENU menu, UINT id, const std::wstring& caption, bool separator)
    : menu_(menu), id_(id), separator_(separator) {
  if (separator) ::AppendMenuW(menu_, MF_SEPARATOR, id_, nullptr);
  else ::AppendMenuW(menu_, MF_STRING, id_, caption.c_str());
}

MenuItem::MenuItem(HMENU menu, const std::string& caption, HMENU submenu)
    : menu_(menu), id_(static_cast<UINT>(reinterpret_cast<UINT_PTR>(submenu))), separator_(false) {
  ::AppendMenuW(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), TextToWide(caption).c_str());
}

bool MenuItem::Checked() const {
  UINT state = ::GetMenuState(menu_, id_, MF_BYCOMMAND);
  // GetMenuState returns -1 when no item has the id, which is read as not checked.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void MenuItem::SetChecked(bool checked) {
  ::CheckMenuItem(menu_, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

std::wstring MenuItem::WideCaption() const {
  // Captions longer than 1023 characters come back cut.
  wchar_t buffer[1024] = {};
  ::GetMenuStringW(menu_, id_, buffer, sizeof buffer / sizeof buffer[0], MF_BYCOMMAND);
  return buffer;
}

std::string MenuItem::Caption() const { return TextFromWide(WideCaption()); }

std::string MenuItem::PathCaption() const { return os::PathFromWide(WideCaption()); }

bool MenuItem::Enabled() const {
  UINT state = ::GetMenuState(menu_, id_, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_DISABLED | MF_GRAYED));
}

void MenuItem::SetEnabled(bool enabled) {
  ::EnableMenuItem(menu_, id_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuItem::Click() {
  if (Enabled() && OnClick) OnClick();
}

PopupMenu::PopupMenu(UINT first_id) : menu_(::CreatePopupMenu()), next_id_(first_id) {}

PopupMenu::~PopupMenu() { ::DestroyMenu(menu_); }

MenuItem* PopupMenu::AddItem(const std::string& caption, bool is_default) {
  // Each item takes the next id. The default item is set by that command id.
  UINT id = next_id_++;
  items_.push_back(std::make_unique<MenuItem>(menu_, id, caption));
  if (is_default) ::SetMenuDefaultItem(menu_, id, FALSE);
  return items_.back().get();
}

MenuItem* PopupMenu::AddPathItem(const std::string& path) {
  items_.push_back(std::make_unique<MenuItem>(menu_, next_id_++, os::PathToWide(path)));
  return items_.back().get();
}

void PopupMenu::AddSeparator() {
  items_.push_back(std::make_unique<MenuItem>(menu_, next_id_++, "", true));
}

PopupMenu* PopupMenu::AddSubMenu(const std::string& caption, MenuItem** item) {
  // Submenus number their items from 10000, 20000 and so on, in the order they are added, so their
  // ids stay apart from each other's.
  const UINT first = 10000 * static_cast<UINT>(submenus_.size() + 1);
  submenus_.push_back(std::make_unique<PopupMenu>(first));
  PopupMenu* sub = submenus_.back().get();
  items_.push_back(std::make_unique<MenuItem>(menu_, caption, sub->Handle()));
  if (item) *item = items_.back().get();
  return sub;
}

bool PopupMenu::Dispatch(UINT id) {
  // Own items are searched first, then each submenu in turn.
  for (auto& item : items_)
    if (item->Id() == id) {
      item->Click();
      return true;
    }
  for (auto& sub : submenus_)
    if (sub->Dispatch(id)) return true;
  return false;
}

void PopupMenu::DeleteItemsFrom(int index) {
  // Removes items from the end, from both the menu and items_, until `index` items remain. A
  // negative index, or one at least the item count, removes nothing.
  while (static_cast<int>(items_.size()) > index && index >= 0) {
    ::DeleteMenu(menu_, items_.back()->Id(), MF_BYCOMMAND);
    items_.pop_back();
  }
}

void PopupMenu::SetChooseHook(ChooseHook hook) { g_choose_hook = std::move(hook); }

void PopupMenu::Popup(int x, int y, HWND owner) {
  last_point_ = {x, y};
  if (OnPopup) OnPopup();
  if (g_choose_hook) {
    int index = g_choose_hook(*this);
    // The hook's index refers to this menu's own items in order, separators included. An index out
    // of range chooses nothing.
    if (index >= 0 && index < ItemCount()) items_[static_cast<std::size_t>(index)]->Click();
    return;
  }
  // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed. TPM_NONOTIFY keeps
  // WM_COMMAND from reaching the owner, so the choice is dispatched here.
  UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner,
      nullptr));
  if (chosen != 0) Dispatch(chosen);
}

}  // namespace win

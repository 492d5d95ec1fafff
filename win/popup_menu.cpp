#include "win/popup_menu.h"

namespace win {

MenuItem::MenuItem(HMENU menu, UINT id, const std::string& caption) : menu_(menu), id_(id) {
  ::AppendMenuA(menu_, MF_STRING, id_, caption.c_str());
}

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

PopupMenu::PopupMenu() : menu_(::CreatePopupMenu()) {}

PopupMenu::~PopupMenu() { ::DestroyMenu(menu_); }

MenuItem* PopupMenu::AddItem(const std::string& caption, bool is_default) {
  UINT id = static_cast<UINT>(items_.size()) + 1;
  items_.push_back(std::make_unique<MenuItem>(menu_, id, caption));
  if (is_default) ::SetMenuDefaultItem(menu_, id, FALSE);
  return items_.back().get();
}

void PopupMenu::Popup(int x, int y, HWND owner) {
  if (OnPopup) OnPopup();
  UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner,
      nullptr));
  if (chosen == 0) return;
  for (auto& item : items_)
    if (item->Id() == chosen) item->Click();
}

}  // namespace win

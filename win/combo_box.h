// A drop-down combo box: an edit line with a list of entries under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/control.h"

namespace win {

class ComboBox : public Control {
 public:
  ComboBox(Container* parent, int visible_entries);
  ~ComboBox() override;

  int ItemCount() const;
  std::string Item(int index) const;
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  // The entries in UTF-8: every letter as typed.
  std::vector<std::string> Utf8Items() const;
  void SetUtf8Items(const std::vector<std::string>& items);
  void SetColors(COLORREF text, COLORREF background);
  // The edit line inside the box.
  HWND EditHandle() const { return edit_; }

  // The text changed by typing or by choosing an entry.
  std::function<void()> OnChange;
  // A key went down in the edit line (the virtual-key code).
  std::function<void(int key)> OnKeyDown;

  void HandleCommand(int code) override;
  HBRUSH HandleCtlColor(HDC dc) override;

 private:
  std::wstring WideItem(int index) const;
  void SetWideItems(const std::vector<std::wstring>& items);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR data);
  HWND edit_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF text_color_ = 0, back_color_ = 0;
};

}  // namespace win

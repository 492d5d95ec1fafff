// The controls the dialogs need beyond the standard ones: radio buttons, an
// edit that filters keys, a multi-line edit, a spin edit, a date picker, a
// list of ticked items, pages with tabs and a folder tree of the drives.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win/control.h"
#include "win/panel.h"
#include "win/standard_controls.h"

namespace win {

class RadioButton : public Control {
 public:
  // `first_of_group` starts a new group of buttons.
  RadioButton(Container* parent, int left, int top, int width, int height, const std::string& caption,
              bool first_of_group = false);
  bool Checked() const;
  void SetChecked(bool checked);
  std::function<void()> OnClick;
  void HandleCommand(int code) override;
};

// A one-line edit whose typed characters pass `AcceptKey` first.
class FilteredEdit : public Edit {
 public:
  FilteredEdit(Container* parent, int left, int top, int width, int height, int max_length = 0);
  ~FilteredEdit() override;
  std::function<bool(int ch)> AcceptKey;
  // Colours of an enabled field (window) and a disabled one (button face).
  void SetWindowColor(bool window_color);
  HBRUSH HandleCtlColor(HDC dc) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR data);
  bool window_color_ = true;
};

// An editable multi-line text; Enter does not start a new line.
class EditMemo : public Control {
 public:
  EditMemo(Container* parent, int left, int top, int width, int height);
  // Lines ended by CR LF.
  std::string Text() const { return Control::Text(); }
  void SetWindowColor(bool window_color);
  HBRUSH HandleCtlColor(HDC dc) override;
  std::function<void()> OnChange;
  void HandleCommand(int code) override;

 private:
  bool window_color_ = true;
};

// A number field with up and down arrows, kept within its range.
class SpinEdit : public Control {
 public:
  SpinEdit(Container* parent, int left, int top, int width, int height, int min, int max);
  int Value() const;
  void SetValue(int value);
  void SetEnabled(bool enabled);
  HWND UpDownHandle() const { return updown_; }

 private:
  HWND updown_ = nullptr;
  int min_, max_;
};

// A date field with a drop-down calendar; values are local date-times (days
// since 1899-12-30).
class DatePicker : public Control {
 public:
  DatePicker(Container* parent, int left, int top, int width, int height);
  double Value() const;
  void SetValue(double date_time);
  std::function<void()> OnChange;
  LRESULT HandleNotify(NMHDR* header) override;
};

// Items with tick boxes, one selected at a time.
class CheckListBox : public Control {
 public:
  explicit CheckListBox(Container* parent);
  void SetItems(const std::vector<std::pair<bool, std::string>>& items);
  int Count() const;
  // Items are names (os/'s path form), shown exactly.
  std::string Item(int index) const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  int Selected() const;
  void SetSelected(int index);
  // The user ticked or unticked an item.
  std::function<void(int index)> OnClickCheck;
  // The user started dragging an item (it is selected).
  std::function<void()> OnBeginDrag;
  LRESULT HandleNotify(NMHDR* header) override;

 private:
  bool setting_ = false;
};

// A surface its owner paints (previews).
class PaintBox : public Control {
 public:
  PaintBox(Container* parent, int left, int top, int width, int height);
  std::function<void(HDC dc, const RECT& area)> OnPaint;
  void Repaint();
  bool HandleDrawItem(DRAWITEMSTRUCT* item) override;
};

// Pages under a row of tabs; each page is a panel filling the tab's area.
class PageControl : public Container {
 public:
  explicit PageControl(Container* parent);
  ~PageControl() override;
  Panel* AddPage(const std::string& caption);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  Panel* Page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  int ActivePage() const;
  void SetActivePage(int index);
  // A page was shown by its tab (or SetActivePage).
  std::function<void(int index)> OnPageShow;
  LRESULT HandleNotify(NMHDR* header) override;
  void LayoutPages();

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                       DWORD_PTR data);
  std::vector<Panel*> pages_;
};

// The folders of the computer: a root node (no file-system path), the drives
// below it, each folder's subfolders read when it is first expanded (hidden
// ones too).
class FolderTree : public Control {
 public:
  FolderTree(Container* parent, const std::string& root_caption);
  // The selected folder's path ("C:\", "C:\Data"); empty for the root node.
  std::string SelectedPath() const;
  // Expands the tree down to `path` and selects it; false when not found.
  bool SelectPath(const std::string& path);
  // Reads the tree below the root again.
  void Refresh();
  // The user started dragging a folder (it is selected).
  std::function<void()> OnBeginDrag;
  LRESULT HandleNotify(NMHDR* header) override;

 private:
  void AddDummy(void* item);
  void FillChildren(void* item);
  std::string PathOf(void* item) const;
  void* root_ = nullptr;
};

}  // namespace win

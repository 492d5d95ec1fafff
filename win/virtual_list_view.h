// A report list view whose rows live outside the control (owner data): the
// control asks for the text and icon of the rows it draws, so a list of a
// hundred thousand rows costs no more to show than one of ten.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/control.h"
#include "win/list_view.h"

#include <commctrl.h>

namespace win {

class VirtualListView : public Control {
 public:
  explicit VirtualListView(Container* parent);
  ~VirtualListView() override;

  void AddColumn(const std::string& caption, int width, TextAlign align);
  int ColumnCount() const { return columns_; }
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  std::string ColumnCaption(int column) const;

  // The number of rows; the selection and scroll position stay where they
  // are when `keep_position`.
  void SetRowCount(int count);
  int RowCount() const;
  // Repaints the rows after their data changed.
  void Refresh();
  // Painting off while many rows change, and on again.
  void SetRedraw(bool on);

  // The selected row (-1 when none); selecting focuses it and scrolls it
  // into view.
  int Selected() const;
  void SetSelected(int row);
  int TopRow() const;

  void SetSmallImages(HIMAGELIST images);  // shared: the list never frees it
  void SetColors(COLORREF text, COLORREF background);

  // A cell's text in os/'s path form (the rows show names exactly); text
  // that is Windows-1251 goes through text::PathFromText first.
  std::function<std::string(int row, int column)> OnGetText;
  std::function<int(int row)> OnGetImage;
  std::function<void(int column)> OnColumnClick;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  // A character typed in the list (Enter is 13, the space bar 32).
  std::function<void(int ch)> OnKeyPress;
  // The selection moved to `row` (-1: nothing selected).
  std::function<void(int row)> OnSelectItem;

  LRESULT HandleNotify(NMHDR* header) override;

 protected:
  // A message the control should not see: return true with the result.
  virtual bool FilterMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    return false;
  }

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR data);
  int columns_ = 0;
  std::wstring text_buffer_;
};

}  // namespace win

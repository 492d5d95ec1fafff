// The report-style list view: columns with widths and alignment, several
// selected rows, whole-row selection, rows of a caption and sub-items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/control.h"

namespace win {

enum class TextAlign { Left, Right, Center };

// Inserts column `index` of a report list view.
void InsertReportColumn(HWND list, int index, const std::string& caption, int width,
                        TextAlign align);

class ListView : public Control {
 public:
  explicit ListView(Container* parent);
  ~ListView() override;

  // A column; `auto_size` makes it take the width the other columns leave.
  void AddColumn(const std::string& caption, int width, TextAlign align, bool auto_size = false);
  int ColumnWidth(int column) const;

  int Count() const;
  // Rows hold names: their texts are in os/'s path form and show exactly
  // (Windows-1251 text goes through text::PathFromText first).
  // Appends a row with its caption; returns its index.
  int AddRow(const std::string& caption);
  // Sub-item `sub` (0-based, the column after the caption column).
  void SetSubItem(int row, int sub, const std::string& text);
  std::string Caption(int row) const;
  std::string SubItem(int row, int sub) const;
  void Clear();

  bool IsSelected(int row) const;
  void SetSelected(int row, bool selected);
  int SelectedCount() const;
  // The first selected row at or after `from`, or -1.
  int NextSelected(int from = 0) const;

  // A row was selected or deselected.
  std::function<void(int row, bool selected)> OnSelectItem;
  std::function<void()> OnDblClick;

  LRESULT HandleNotify(NMHDR* header) override;

 private:
  void FitAutoSizeColumn();
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR data);

  int auto_size_column_ = -1;
  std::vector<int> widths_;
};

}  // namespace win

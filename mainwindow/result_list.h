// The rows of the result list, their order and the sorting by a column
// header. The list view shows this model (owner data), so adding, sorting
// and removing rows never walks the control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

struct ResultRow {
  std::string Caption;     // "Имя": the file name, or 'arc.zip <\member>'
  std::string SizeText;    // "Размер"
  std::string DateText;    // "Изменен"
  std::string FolderText;  // "Папка", with trailing separator
  std::string NoteText;    // "Примечания"
  std::string IconPath;    // the file whose system icon the row shows
  int Icon = -1;           // system image list index; -1 until asked for
  bool operator==(const ResultRow& other) const {
    return Caption == other.Caption && SizeText == other.SizeText &&
           DateText == other.DateText && FolderText == other.FolderText &&
           NoteText == other.NoteText;
  }
};

// Folder text followed by the caption.
std::string RowPath(const ResultRow& row);
// For an archive member row, the row path up to " <" (the outermost archive);
// for a plain row the row path itself.
std::string ArchivePathOf(const ResultRow& row);
bool IsArchiveRow(const ResultRow& row);
// The row that takes the place of row `removed` once it is gone and `count`
// rows are left: the one that followed it, else the last; -1 when none is left.
int RowInPlaceOf(int removed, int count);

// Ordinal comparison folding only ASCII a-z; every other byte compares by
// its code; on an equal prefix the shorter text is smaller.
int CompareAsciiFolded(std::string_view a, std::string_view b);

// The size in hundredths of KiB of a size text ('12,50 KB' -> 1250); false
// when the text is no such number.
bool SizeHundredths(std::string_view size_text, std::int64_t& value);

enum ResultColumn : int { kColName = 0, kColSize = 1, kColDate = 2, kColFolder = 3, kColNote = 4 };
inline constexpr int kResultColumns = 5;

class ResultList {
 public:
  const std::vector<ResultRow>& Rows() const { return rows_; }
  std::vector<ResultRow>& MutableRows() { return rows_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  const ResultRow& Row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  ResultRow& MutableRow(int index) { return rows_[static_cast<std::size_t>(index)]; }

  void Add(ResultRow row) { rows_.push_back(std::move(row)); }
  void Clear() { rows_.clear(); }
  // False when `index` is out of range.
  bool Remove(int index);
  // Removes a found row: `files_found` (the counter the status bar shows)
  // drops by one with it, never below 0. False when `index` is out of range.
  bool RemoveFound(int index, std::int64_t& files_found);

  // A click on header `column`: the same column again reverses the order,
  // another sorts ascending. Nothing happens on an empty list. Returns the
  // former index of each row in its new place (empty when nothing moved).
  std::vector<std::size_t> ColumnClick(int column);
  int SortColumn() const { return sort_column_; }
  int SortDirection() const { return sort_direction_; }
  // The last sorted column plus one; 0 while never sorted (the list's Tag).
  int Tag() const { return tag_; }

  // Row 1 against row 2 by `column`, times `direction`: negative, zero or
  // positive. Rows whose size or date is not a number sort before those
  // whose is (ascending).
  static int ListViewCompare(const ResultRow& row1, const ResultRow& row2, int column,
                             int direction);

 private:
  std::vector<ResultRow> rows_;
  int sort_column_ = 0;
  int sort_direction_ = 1;
  int tag_ = 0;
};

}  // namespace mainwindow

/*
 * Keeps the open source, its cached size and the drawing window alongside the cursor cell, the
 * scroll position and the selection (an anchor offset plus a sorted start and end). Every cursor
 * move runs MoveTo into CheckCell. CheckCell rejects or redirects cells, extends or clears the
 * selection, scrolls the cursor into view, then reports rows to repaint and the status offset
 * through the callbacks. Any change of source goes through Relayout, so the cached size and window
 * are refreshed before drawing. Searches find a match, then place it with GotoOffset and SelectTo.
 */
#include "controls/hex_view_model.h"

#include <algorithm>

#include "controls/hex_copy.h"
#include "controls/hex_search.h"

namespace controls {

HexViewModel::HexViewModel() = default;

// On failure the previous source is dropped as well, so the model ends up empty like after
// CloseFile, with top_row_ left to Relayout's clamp.
bool HexViewModel::OpenFile(const std::string& path) {
  auto file = std::make_unique<FileByteSource>();
  if (file->Open(path)) {
    OpenSource(std::move(file), path);
    return true;
  }
  source_.reset();
  file_name_.clear();
  ClearSelection(false);
  Relayout();
  cursor_ = HexCell{};
  return false;
}

void HexViewModel::OpenSource(std::unique_ptr<ByteSource> source, std::string name) {
  source_ = std::move(source);
  file_name_ = std::move(name);
  ClearSelection(false);
  Relayout();
  cursor_ = HexCell{};
  top_row_ = 0;
}

void HexViewModel::CloseFile() {
  source_.reset();
  file_name_.clear();
  ClearSelection(false);
  Relayout();
  cursor_ = HexCell{};
  top_row_ = 0;
}

// Only the source goes; rows_, the window and cached_size_ keep their values, while DataSize
// returns 0 since it checks source_ first.
void HexViewModel::FreeFile() { source_.reset(); }

void HexViewModel::Relayout() {
  // Forces DataSize to ask the new source for its size, and the window invalidation stops bytes of
  // a previous source from being drawn.
  cached_size_ = -1;
  window_.Invalidate();
  rows_ = controls::RowCount(DataSize());
  top_row_ = std::clamp<std::int64_t>(top_row_, 0, rows_ - 1);
}

std::int64_t HexViewModel::DataSize() {
  if (!source_) return 0;
  // An unreadable size (-1) is cached as 0, so the view shows no data instead of querying again on
  // every call.
  if (cached_size_ < 0) cached_size_ = std::max<std::int64_t>(source_->Size(), 0);
  return cached_size_;
}

bool HexViewModel::HasData() { return DataSize() > 0; }

void HexViewModel::SetTopRow(std::int64_t row) { top_row_ = std::clamp<std::int64_t>(row, 0, rows_ - 1); }

void HexViewModel::SetVisibleRows(std::int64_t rows) { visible_rows_ = std::max<std::int64_t>(rows, 1); }

void HexViewModel::SetBytesPerColumn(int n) {
  if (n > 0 && n <= kBytesPerLine) bytes_per_column_ = n;
}

std::int64_t HexViewModel::LastByte() { return DataSize() - 1; }

HexCell HexViewModel::LastByteCell(bool char_area) { return OffsetToCell(LastByte(), char_area); }

void HexViewModel::Repaint(std::int64_t first_offset, std::int64_t last_offset) {
  // Offsets become rows by integer division; a negative first offset (the -1 of no selection)
  // repaints nothing.
  if (OnRepaintRows && first_offset >= 0)
    OnRepaintRows(first_offset / kBytesPerLine, last_offset / kBytesPerLine);
}

void HexViewModel::Status(std::int64_t offset) {
  if (OnStatusOffset) OnStatusOffset(OffsetStatusText(offset));
}

void HexViewModel::KeepCursorVisible() {
  // Scrolls just enough to show the cursor: with top 10 and 20 visible rows, a cursor on row 35
  // gives top 16, putting it on the last visible row.
  if (cursor_.row < top_row_)
    top_row_ = cursor_.row;
  else if (cursor_.row >= top_row_ + visible_rows_)
    top_row_ = cursor_.row - visible_rows_ + 1;
  // The fixed columns never scroll, so a cursor there leaves left_col_ alone; otherwise left_col_
  // steps right one column at a time until the cursor fits or MaxLeftCol is reached.
  if (cursor_.col < kFixedColumns) return;
  if (cursor_.col < left_col_) {
    left_col_ = cursor_.col;
  } else {
    while (left_col_ < MaxLeftCol() && cursor_.col >= left_col_ + VisibleColumns()) ++left_col_;
  }
}

// --- horizontal geometry --------------------------------------------------------

void HexViewModel::SetMetrics(int char_width, int client_width) {
  char_width_ = std::max(char_width, 1);
  client_width_ = std::max(client_width, 0);
  // New widths change MaxLeftCol, so left_col_ is clamped again to keep the scrolled part filled.
  left_col_ = std::clamp(left_col_, static_cast<int>(kFixedColumns), MaxLeftCol());
}

int HexViewModel::ColumnWidth(int col) const {
  return ColumnWidthChars(col, bytes_per_column_, rows_ * kBytesPerLine) * char_width_;
}

// Sums widths from kLastColumn leftwards until they exceed the room beside the fixed columns. col
// + 1 is then the leftmost column from which the rest still fit, or kFixedColumns when everything
// fits.
int HexViewModel::MaxLeftCol() const {
  const int room = client_width_ - ColumnWidth(0) - ColumnWidth(1);
  int used = 0, col = kLastColumn;
  for (; col >= kFixedColumns; --col) {
    used += ColumnWidth(col);
    if (used > room) break;
  }
  return std::clamp(col + 1, static_cast<int>(kFixedColumns), static_cast<int>(kLastColumn));
}

void HexViewModel::SetLeftCol(int col) {
  left_col_ = std::clamp(col, static_cast<int>(kFixedColumns), MaxLeftCol());
}

// Counts only columns whose right edge fits in the client width; at least 1, so paging by this
// count always moves.
int HexViewModel::VisibleColumns() const {
  int x = ColumnWidth(0) + ColumnWidth(1), n = 0;
  for (int col = left_col_; col <= kLastColumn; ++col) {
    x += ColumnWidth(col);
    if (x > client_width_) break;
    ++n;
  }
  return std::max(n, 1);
}

int HexViewModel::ColumnLeft(int col) const {
  if (col < kFixedColumns) return col == 0 ? 0 : ColumnWidth(0);
  if (col < left_col_) return -1;
  int x = ColumnWidth(0) + ColumnWidth(1);
  for (int c = left_col_; c < col; ++c) x += ColumnWidth(c);
  return x;
}

// Out-of-grid points map to the nearest cell: rows are clamped, x over the fixed columns gives
// left_col_, x past every column gives kLastColumn, and the gap column becomes the first character
// column.
HexCell HexViewModel::CellAt(int x, int y, int row_height) const {
  HexCell cell;
  cell.row = std::clamp<std::int64_t>(top_row_ + std::max(0, y) / std::max(row_height, 1), 0,
                                      std::max<std::int64_t>(0, rows_ - 1));
  cell.col = kLastColumn;
  int left = ColumnWidth(0) + ColumnWidth(1);
  if (x < left) {
    cell.col = left_col_;  // the fixed columns: the first column shown
  } else {
    for (int c = left_col_; c <= kLastColumn; ++c) {
      const int w = ColumnWidth(c);
      if (x < left + w) {
        cell.col = c;
        break;
      }
      left += w;
    }
  }
  if (cell.col == kGapColumn) cell.col = kFirstCharColumn;
  return cell;
}

HexCellColours CellColours(const HexCellView& view, const TColors& colors, Colour font) {
  HexCellColours c;
  const bool digit = view.kind == HexCellView::Kind::HexDigit;
  c.ink = digit ? (view.odd_group ? colors.OddColumn : colors.EvenColumn)
          : view.kind == HexCellView::Kind::Offset ? colors.Offset
                                                    : font;
  c.paper = colors.Background;
  if (!view.selected) return c;
  std::swap(c.ink, c.paper);
  // A selected hex digit is drawn in the inverse of its group colour.
  if (digit) c.ink = view.odd_group ? colors.OddColumnInverse() : colors.EvenColumnInverse();
  return c;
}

bool HexViewModel::CheckCell(HexCell cell, HexInput input) {
  // With no data only the origin cell is accepted, so the cursor cannot leave it.
  if (!HasData()) {
    if (cell != HexCell{}) return false;
    cursor_ = cell;
    Status(0);
    return true;
  }
  if (cell.col < kFixedColumns || cell.col > kLastColumn || cell.row < 0 || cell.row >= rows_) return false;
  // in_check_ stops the redirect below from recursing: the inner MoveTo runs CheckCell with
  // redirection skipped. The outer call then returns false, because the cursor went elsewhere.
  if (!in_check_) {
    in_check_ = true;
    bool redirected = false;
    // Keeps the selection while Shift or the left button is held.
    if (!input.shift && !input.left_button) ClearSelection(true);
    // A cell past the last byte on the final row sends the cursor to the last byte in the same
    // area, hex or characters.
    if (CellToOffset(cell) >= DataSize()) {
      MoveTo(LastByteCell(IsCharArea(cell.col)), input);
      redirected = true;
    } else if (cell.col == kGapColumn) {
      // The gap column is reached only by a click, which lands on the last hex column; from a key
      // it is simply refused.
      if (input.left_button) MoveTo({kLastHexColumn, cell.row}, input);
      redirected = true;
    }
    in_check_ = false;
    if (redirected) return false;
  }
  const HexCell old = cursor_;
  if (selecting_)
    Extend(CellToOffset(old), CellToOffset(cell));
  else
    ClearSelection(true);
  cursor_ = cell;
  KeepCursorVisible();
  if (OnRepaintRows) {
    OnRepaintRows(old.row, old.row);
    OnRepaintRows(cell.row, cell.row);
  }
  Status(CellToOffset(cell));
  return true;
}

bool HexViewModel::MoveTo(HexCell cell, HexInput input) { return CheckCell(cell, input); }

// The first call fixes the anchor at `from`. Later calls repaint only the spans between the old
// and new ends: with anchor 100 and selection 100..120, moving to 90 gives 90..100 and repaints
// 90..100 and 100..120.
void HexViewModel::Extend(std::int64_t from, std::int64_t to) {
  if (anchor_ < 0) {
    anchor_ = from;
    sel_start_ = std::min(anchor_, to);
    sel_end_ = std::max(anchor_, to);
    Repaint(sel_start_, sel_end_);
    return;
  }
  const std::int64_t old_start = sel_start_, old_end = sel_end_;
  sel_start_ = std::min(anchor_, to);
  sel_end_ = std::max(anchor_, to);
  Repaint(std::min(old_start, sel_start_), std::max(old_start, sel_start_));
  Repaint(std::min(old_end, sel_end_), std::max(old_end, sel_end_));
}

void HexViewModel::ClearSelection(bool repaint) {
  // Also ends Shift or drag selecting, so the next move does not extend.
  selecting_ = false;
  if (repaint && anchor_ >= 0) Repaint(sel_start_, sel_end_);
  anchor_ = sel_start_ = sel_end_ = -1;
}

std::int64_t HexViewModel::CursorOffset() const { return anchor_ >= 0 ? anchor_ : CellToOffset(cursor_); }

std::int64_t HexViewModel::OtherEnd() const {
  if (anchor_ < 0) return CellToOffset(cursor_);
  // The end of the selection away from the anchor.
  return anchor_ == sel_end_ ? sel_start_ : sel_end_;
}

// Inclusive on both ends: a selection of 10..12 is 3 bytes.
std::int64_t HexViewModel::SelectionLength() const { return anchor_ >= 0 ? sel_end_ - sel_start_ + 1 : 0; }

bool HexViewModel::CursorInSelection() const {
  const std::int64_t o = CellToOffset(cursor_);
  return anchor_ >= 0 && o >= sel_start_ && o <= sel_end_;
}

void HexViewModel::GotoOffset(std::int64_t offset) {
  if (offset < 0 || offset >= DataSize()) return;
  ClearSelection(true);
  // The cursor stays in its current area, hex or characters.
  MoveTo(OffsetToCell(offset, IsCharArea(cursor_.col)));
}

void HexViewModel::SelectTo(std::int64_t offset) {
  if (offset < 0 || offset >= DataSize()) return;
  ClearSelection(true);
  // The anchor is the cursor's offset, while selecting_ stays false, so the next plain move clears
  // this selection.
  anchor_ = CellToOffset(cursor_);
  sel_start_ = std::min(anchor_, offset);
  sel_end_ = std::max(anchor_, offset);
  Repaint(sel_start_, sel_end_);
}

bool HexViewModel::KeyDown(HexKey key, HexInput input) {
  // A bare navigation key drops the selection first, while Shift keeps it because the Shift key
  // itself turns selecting_ on.
  if (key != HexKey::Shift && !input.shift && !input.ctrl && !input.alt) ClearSelection(true);
  const bool char_area = IsCharArea(cursor_.col);
  const int col = cursor_.col;
  const std::int64_t row = cursor_.row;
  const std::int64_t last_row = rows_ - 1;
  const std::int64_t offset = CellToOffset(cursor_);
  switch (key) {
    case HexKey::PageUp:
      if (input.ctrl) {
        MoveTo({col, top_row_}, input);
      } else {
        // Scrolls and moves the cursor by one page less one row: top 50 with 20 visible rows
        // becomes top 31.
        top_row_ = std::max<std::int64_t>(0, top_row_ - visible_rows_ + 1);
        MoveTo({col, std::max<std::int64_t>(0, row - visible_rows_ + 1)}, input);
      }
      return true;
    case HexKey::PageDown:
      if (input.ctrl) {
        MoveTo({col, std::min(last_row, top_row_ + visible_rows_ - 1)}, input);
      } else {
        top_row_ = std::min(std::max<std::int64_t>(0, rows_ - visible_rows_), top_row_ + visible_rows_ - 1);
        MoveTo({col, std::min(last_row, row + visible_rows_ - 1)}, input);
      }
      return true;
    case HexKey::Home:
      MoveTo(OffsetToCell(input.ctrl ? 0 : row * kBytesPerLine, char_area), input);
      return true;
    case HexKey::End:
      if (!HasData()) return true;
      MoveTo(OffsetToCell(input.ctrl ? LastByte() : std::min(row * kBytesPerLine + kBytesPerLine - 1, LastByte()),
                          char_area),
             input);
      return true;
    case HexKey::Left:
      if (input.ctrl) {
        // The grid's own: a page of columns to the left, the view with it.
        const int page = VisibleColumns();
        SetLeftCol(left_col_ - page);
        MoveTo({std::max(col - page, static_cast<int>(kFixedColumns)), row}, input);
        return true;
      }
      if (char_area) {
        if (offset > 0) MoveTo(OffsetToCell(offset - 1, true), input);
      } else if (!IsFirstNibbleColumn(col)) {
        MoveTo({col - 1, row}, input);
      } else if (offset > 0) {
        // From a byte's first nibble the cursor goes to the previous byte's second nibble, which
        // is the column after that byte's first.
        const HexCell previous = OffsetToCell(offset - 1, false);
        MoveTo({previous.col + 1, previous.row}, input);
      }
      return true;
    case HexKey::Right:
      if (input.ctrl) {
        MoveTo({kLastColumn, row}, input);
      } else if (char_area) {
        if (offset < LastByte()) MoveTo(OffsetToCell(offset + 1, true), input);
      } else if (IsFirstNibbleColumn(col)) {
        MoveTo({col + 1, row}, input);
      } else if (offset < LastByte()) {
        MoveTo(OffsetToCell(offset + 1, false), input);
      }
      return true;
    case HexKey::Down:
      if (input.ctrl) {
        // The grid's own: the view scrolls a row, the cursor stays.
        SetTopRow(std::min(top_row_ + 1, std::max<std::int64_t>(0, rows_ - visible_rows_)));
        return true;
      }
      if (row < last_row) MoveTo({col, row + 1}, input);
      return true;
    case HexKey::Up:
      if (input.ctrl) {
        SetTopRow(top_row_ - 1);
        return true;
      }
      if (row > 0) MoveTo({col, row - 1}, input);
      return true;
    case HexKey::Tab:
      if (input.ctrl || input.alt) return false;
      if (HasData()) MoveTo({TwinColumn(col), row}, input);
      return true;
    case HexKey::Shift:
      if (input.ctrl || input.alt) return false;
      // The first Shift press starts a fresh selection from the cursor, and while held, repeats
      // keep it.
      if (!selecting_) ClearSelection(true);
      selecting_ = true;
      return true;
    case HexKey::Other:
      return false;
  }
  return false;
}

void HexViewModel::MouseDown(HexCell cell, HexInput input, bool double_click) {
  // The left button is forced on so CheckCell keeps the selection and honours a gap click. The
  // selection is then cleared so a drag anchors at this cell, and a double click starts no drag.
  input.left_button = true;
  MoveTo(cell, input);
  ClearSelection(true);
  if (!double_click) selecting_ = true;
}

void HexViewModel::MouseMove(HexCell cell, HexInput input) {
  if (input.left_button && selecting_) MoveTo(cell, input);
}

bool HexViewModel::FindNext(std::string_view query, bool case_sensitive, bool* read_error) {
  if (read_error) *read_error = false;
  const auto terms = HexSearchTerms(query, case_sensitive, code_page);
  if (terms.empty() || !source_) return false;
  // Searching goes on after the selection (the last match), so a match is
  // never found twice and none right after it is skipped.
  const std::int64_t start = HasSelection() ? sel_end_ + 1 : CellToOffset(cursor_);
  const HexSearchResult r = FindForward(*source_, start, terms, search_block_size);
  if (read_error) *read_error = r.read_error;
  if (!r.match) return false;
  // The cursor goes to the match's last byte, then SelectTo anchors there and selects back to the
  // first byte.
  GotoOffset(r.match->offset + r.match->length - 1);
  SelectTo(r.match->offset);
  return true;
}

bool HexViewModel::FindPrevious(std::string_view query, bool case_sensitive, bool* read_error) {
  if (read_error) *read_error = false;
  const auto terms = HexSearchTerms(query, case_sensitive, code_page);
  if (terms.empty() || !source_) return false;
  // The search is bounded by the cursor's offset. After a match the cursor sits on its first byte,
  // so repeating steps to earlier matches; at offset 0 there is nothing before it.
  const std::int64_t end = CellToOffset(cursor_);
  if (end == 0) return false;
  const HexSearchResult r = FindBackward(*source_, end, terms, search_block_size);
  if (read_error) *read_error = r.read_error;
  if (!r.match) return false;
  GotoOffset(r.match->offset);
  SelectTo(r.match->offset + r.match->length - 1);
  return true;
}

std::string HexViewModel::SelectionBytes() {
  if (anchor_ < 0 || !source_ || DataSize() == 0) return {};
  // Sorts the two ends, and ReadBuffer cuts a range that reaches past the data.
  const std::int64_t first = std::min(anchor_, OtherEnd());
  const std::int64_t last = std::max(anchor_, OtherEnd());
  return ReadBuffer(*source_, first, last - first + 1).bytes;
}

std::string HexViewModel::CopyAsHex() { return controls::CopyAsHex(SelectionBytes()); }

std::string HexViewModel::CopyAsText() { return controls::CopyAsText(SelectionBytes(), code_page); }

HexCellView HexViewModel::CellView(HexCell cell, bool focused) {
  HexCellView v;
  const std::int64_t size = DataSize();
  // With no data only row 0's offset text is drawn, and the cursor shows only at the origin.
  if (size == 0) {
    if (cell.col == 0 && cell.row == 0) {
      v.kind = HexCellView::Kind::Offset;
      v.text = RowOffsetText(0);
    }
    v.cursor = focused && cell == HexCell{};
    return v;
  }
  if (cell.col == 0) {
    v.kind = HexCellView::Kind::Offset;
    v.text = RowOffsetText(cell.row);
    return v;
  }
  if (cell.col == 1 || cell.col == kGapColumn) return v;
  const std::int64_t offset = CellToOffset(cell);
  if (offset >= size) return v;
  // If the window cannot be loaded, ByteAt finds nothing and the cell stays blank.
  window_.EnsureRow(*source_, cell.row);
  const auto byte = window_.ByteAt(offset);
  if (!byte) return v;
  if (IsCharArea(cell.col)) {
    v.kind = HexCellView::Kind::Character;
    std::optional<std::uint8_t> next;
    if (offset + 1 < size) {
      next = window_.ByteAt(offset + 1);
      std::uint8_t b = 0;
      // CharOfByte is also given the following byte; when the window ends just before it, that
      // byte is read straight from the source.
      if (!next && source_->ReadAt(offset + 1, &b, 1) == 1) next = b;
    }
    v.text.assign(1, CharOfByte(*byte, next, code_page));
  } else {
    v.kind = HexCellView::Kind::HexDigit;
    v.text.assign(1, HexDigitOfCell(*byte, cell.col, swap_nibbles));
    v.odd_group = IsOddGroup(cell.col, bytes_per_column_);
  }
  // The selected, cursor and twin-frame flags are set only for cells showing a byte.
  v.selected = anchor_ >= 0 && offset >= sel_start_ && offset <= sel_end_;
  v.cursor = focused && cell == cursor_;
  v.twin_frame = cell.row == cursor_.row && cell.col == TwinColumn(cursor_.col);
  return v;
}

}  // namespace controls

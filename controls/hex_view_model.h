// Everything the hex view THexView does that needs no window: the open file
// through a byte source and its 64 KB window, the cursor cell and the grid's
// top row, selection, keys and mouse, go-to, search, copy and what each cell
// shows. The grid control holds one model, draws cells from CellView, feeds
// keys and clicks in, and repaints the rows and writes the status text the
// model reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/hex_code_page.h"
#include "controls/hex_colors.h"
#include "controls/hex_layout.h"
#include "controls/hex_source.h"

namespace controls {

// Modifier keys and the left mouse button while an input arrives.
struct HexInput {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left_button = false;
};

enum class HexKey { PageUp, PageDown, Home, End, Left, Right, Up, Down, Tab, Shift, Other };

// What a cell shows and how it is coloured.
struct HexCellView {
  enum class Kind { Offset, Blank, HexDigit, Character };
  Kind kind = Kind::Blank;
  std::string text = std::string(1, ' ');  // one character, or the row offset for column 0
  bool odd_group = false;   // hex digits: OddColumn (else EvenColumn)
  bool selected = false;    // text and background swapped
  bool cursor = false;      // the caret stands here
  bool twin_frame = false;  // the cursor's byte in the other area
};

// The text and background colours a cell is drawn in. `font` is the
// control's font colour.
struct HexCellColours {
  Colour ink = 0;
  Colour paper = 0;
  bool operator==(const HexCellColours&) const = default;
};
HexCellColours CellColours(const HexCellView& view, const TColors& colors, Colour font);

class HexViewModel {
 public:
  HexViewModel();

  // Closes any open file, opens `path`; the layout is recomputed and the
  // cursor goes to the first byte either way. False when it cannot be opened.
  bool OpenFile(const std::string& path);
  // The same for a source the caller made (tests, memory).
  void OpenSource(std::unique_ptr<ByteSource> source, std::string name);
  void CloseFile();
  // Frees the open file only; the layout stays until the next open.
  void FreeFile();
  const std::string& FileName() const { return file_name_; }

  std::int64_t DataSize();
  std::int64_t RowCount() const { return rows_; }
  HexCell Cursor() const { return cursor_; }
  std::int64_t TopRow() const { return top_row_; }
  void SetTopRow(std::int64_t row);
  // Rows the window shows at once (at least 1).
  void SetVisibleRows(std::int64_t rows);

  // Horizontal scrolling: columns 0 and 1 stay where they are, the others
  // scroll. The window gives the width of a character and of its client
  // area in pixels; the model keeps the first scrolled column shown.
  void SetMetrics(int char_width, int client_width);
  int CharWidth() const { return char_width_; }
  // A column's width in pixels.
  int ColumnWidth(int col) const;
  // The first scrolled column shown (2 when not scrolled).
  int LeftCol() const { return left_col_; }
  void SetLeftCol(int col);
  // The largest first column that still fills the window up to column 50.
  int MaxLeftCol() const;
  // Scrolled columns wholly visible from LeftCol() (at least 1).
  int VisibleColumns() const;
  // A column's left edge in the window; -1 for a column scrolled out on the left.
  int ColumnLeft(int col) const;
  // The cell under a point of the client area (the nearest one inside the grid).
  HexCell CellAt(int x, int y, int row_height) const;

  // The cursor moves through the same checks as a key or a click would.
  bool MoveTo(HexCell cell, HexInput input = {});
  bool KeyDown(HexKey key, HexInput input);
  void MouseDown(HexCell cell, HexInput input, bool double_click);
  // Dragging with the left button held.
  void MouseMove(HexCell cell, HexInput input);

  void GotoOffset(std::int64_t offset);
  void SelectTo(std::int64_t offset);
  void ClearSelection(bool repaint);
  bool HasSelection() const { return anchor_ >= 0; }
  std::int64_t SelStart() const { return sel_start_; }
  std::int64_t SelEnd() const { return sel_end_; }
  std::int64_t CursorOffset() const;
  std::int64_t OtherEnd() const;
  std::int64_t SelectionLength() const;
  // Whether the cursor's byte lies in the selection (the copy items).
  bool CursorInSelection() const;
  bool Selecting() const { return selecting_; }

  // The query's terms in the view code page; on success the match is
  // selected (forwards the cursor on its last byte, backwards on its first).
  // A read error leaves everything as it was and sets `read_error`.
  bool FindNext(std::string_view query, bool case_sensitive, bool* read_error = nullptr);
  bool FindPrevious(std::string_view query, bool case_sensitive, bool* read_error = nullptr);

  std::string CopyAsHex();
  std::string CopyAsText();

  HexCellView CellView(HexCell cell, bool focused);

  ViewCodePage code_page = ViewCodePage::Windows1251;
  int BytesPerColumn() const { return bytes_per_column_; }
  void SetBytesPerColumn(int n);
  bool swap_nibbles = false;
  bool focus_frame = true;
  bool mask_white_spaces = true;
  TColors colors;

  // Rows [first, last] need repainting (columns 2 to 50 for selection changes).
  std::function<void(std::int64_t first, std::int64_t last)> OnRepaintRows;
  // The text for status panel 2 ("0000001F").
  std::function<void(const std::string&)> OnStatusOffset;
  // The block size searches read; smaller in tests to cross block edges.
  std::size_t search_block_size = kHexWindowSize;
  const HexDataWindow& Window() const { return window_; }

 private:
  void Relayout();
  bool HasData();
  bool CheckCell(HexCell cell, HexInput input);
  void Extend(std::int64_t from, std::int64_t to);
  void Repaint(std::int64_t first_offset, std::int64_t last_offset);
  void Status(std::int64_t offset);
  void KeepCursorVisible();
  std::int64_t LastByte();
  HexCell LastByteCell(bool char_area);
  std::string SelectionBytes();

  std::unique_ptr<ByteSource> source_;
  std::string file_name_;
  HexDataWindow window_;
  std::int64_t cached_size_ = -1;
  std::int64_t rows_ = 1;
  std::int64_t top_row_ = 0;
  std::int64_t visible_rows_ = 1;
  int left_col_ = kFirstHexColumn;
  int char_width_ = 8;
  int client_width_ = 0;
  HexCell cursor_;
  std::int64_t anchor_ = -1, sel_start_ = -1, sel_end_ = -1;
  bool selecting_ = false;
  bool in_check_ = false;
  int bytes_per_column_ = 2;
};

}  // namespace controls

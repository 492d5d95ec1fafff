// The hex view's grid geometry: 16 bytes a row; column 0 the row offset,
// columns 2..33 a hex digit each, 35..50 a character each, 1 and 34 blank.
#pragma once

#include <cstdint>
#include <string>

namespace controls {

inline constexpr int kBytesPerLine = 16;
inline constexpr int kColumnCount = 3 * kBytesPerLine + 3;  // 51
inline constexpr int kFixedColumns = 2;
inline constexpr int kFirstHexColumn = 2;
inline constexpr int kLastHexColumn = 33;
inline constexpr int kGapColumn = 34;
inline constexpr int kFirstCharColumn = 35;
inline constexpr int kLastColumn = 50;

struct HexCell {
  int col = kFirstHexColumn;
  std::int64_t row = 0;
  bool operator==(const HexCell&) const = default;
};

inline bool IsCharArea(int col) { return col > kGapColumn; }

// The byte a cell shows: row * 16 + its index in the row; never below 0.
std::int64_t CellToOffset(HexCell cell);
// The cell of a byte: its first nibble column in the hex area, its
// character column in the character area. A negative offset gives (2, 0).
HexCell OffsetToCell(std::int64_t offset, bool char_area);
// The column showing the same byte in the other area.
int TwinColumn(int col);
// Whether a hex column shows the byte's first (high, unless swapped) nibble.
inline bool IsFirstNibbleColumn(int col) { return (col - kFirstHexColumn) % 2 == 0; }

// One row for an empty file.
std::int64_t RowCount(std::int64_t size);
// Hex digits of the last row's offset, at least 8.
int OffsetDigits(std::int64_t size);
// Width of a column in characters.
int ColumnWidthChars(int col, int bytes_per_column, std::int64_t size);
// Colour group of a hex column: true for groups 1, 3, 5, ... (OddColumn).
bool IsOddGroup(int col, int bytes_per_column);

// "0000001F:" for column 0.
std::string RowOffsetText(std::int64_t row);
// "0000001F" for the status bar.
std::string OffsetStatusText(std::int64_t offset);
// The hex digit a column shows of a byte.
char HexDigitOfCell(std::uint8_t byte, int col, bool swap_nibbles);

}  // namespace controls

/*
 * Converts between byte offsets and cells of the hex view's grid, and works out column widths,
 * colour groups and offset labels. Each byte has two nibble columns in the hex area and one column
 * in the character area of its row. That is why CellToOffset, OffsetToCell and TwinColumn are all
 * simple arithmetic on kFirstHexColumn and kFirstCharColumn.
 */
#include "controls/hex_layout.h"

#include <algorithm>

namespace controls {

std::int64_t CellToOffset(HexCell cell) {
  // Example: column 7 is hex, and (7-2)/2 = 2 gives byte 2 (its low nibble); column 37 is byte 2's
  // character. A column left of the hex area gives a negative index, which lowers the offset into
  // the previous row; only a total below 0 is clamped.
  const std::int64_t in_row = cell.col > kGapColumn ? cell.col - kFirstCharColumn
                                                    : (cell.col - kFirstHexColumn) / 2;
  return std::max<std::int64_t>(0, cell.row * kBytesPerLine + in_row);
}

HexCell OffsetToCell(std::int64_t offset, bool char_area) {
  if (offset < 0) return {kFirstHexColumn, 0};
  // Example: offset 35 gives row 2 and index 3, so hex column 2+6 = 8 or character column 38.
  const int in_row = static_cast<int>(offset % kBytesPerLine);
  return {char_area ? kFirstCharColumn + in_row : kFirstHexColumn + 2 * in_row, offset / kBytesPerLine};
}

int TwinColumn(int col) {
  if (col > kGapColumn) return 2 * (col - kFirstCharColumn) + kFirstHexColumn;
  return kFirstCharColumn + (col - kFirstHexColumn) / 2;
}

std::int64_t RowCount(std::int64_t size) {
  // A zero or negative size still gets one row, so the grid is never empty.
  if (size <= 0) return 1;
  return (size + kBytesPerLine - 1) / kBytesPerLine;
}

int OffsetDigits(std::int64_t size) {
  // last is the offset of the last row's first byte. Example: size 0x12345678 gives 0x1234568
  // rows, and last = 0x12345670 needs 8 digits.
  std::uint64_t last = static_cast<std::uint64_t>(RowCount(size) - 1) * kBytesPerLine;
  int digits = 0;
  do {
    ++digits;
    last >>= 4;
  } while (last != 0);
  return std::max(digits, 8);
}

int ColumnWidthChars(int col, int bytes_per_column, std::int64_t size) {
  // The extra character holds the ':' that RowOffsetText appends.
  if (col == 0) return OffsetDigits(size) + 1;
  if (col >= kFirstHexColumn && col <= kLastHexColumn) {
    const int group = 2 * std::max(bytes_per_column, 1);
    // A group spans 2*bytes_per_column nibble columns. The last column of each group is two wide
    // to leave a gap, except the last hex column, which the gap column already follows. Example:
    // bytes_per_column 2 gives groups of 4, and columns 5, 9, 13, ... are wide.
    const bool group_end = (col - kFirstHexColumn) % group == group - 1;
    return group_end && col != kLastHexColumn ? 2 : 1;
  }
  return 1;
}

bool IsOddGroup(int col, int bytes_per_column) {
  // Group index 0 is the first group, so an even index means one of groups 1, 3, 5, ...
  return ((col - kFirstHexColumn) / (2 * std::max(bytes_per_column, 1))) % 2 == 0;
}

namespace {

// Upper-case hex digits, at least eight.
std::string HexNumber(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0x0F]);
    value >>= 4;
  } while (value != 0 || digits.size() < 8);
  return digits;
}

}  // namespace

std::string RowOffsetText(std::int64_t row) {
  // Negative rows are clamped to 0.
  return HexNumber(static_cast<std::uint64_t>(std::max<std::int64_t>(row, 0)) * kBytesPerLine) + ":";
}

std::string OffsetStatusText(std::int64_t offset) {
  return HexNumber(static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0)));
}

char HexDigitOfCell(std::uint8_t byte, int col, bool swap_nibbles) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The != flips which nibble a column shows when swap_nibbles is set.
  const bool high = IsFirstNibbleColumn(col) != swap_nibbles;
  return kDigits[high ? byte >> 4 : byte & 0x0F];
}

}  // namespace controls

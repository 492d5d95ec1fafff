#include "controls/hex_layout.h"

#include <gtest/gtest.h>

#include "controls/hex_colors.h"
#include "controls/hex_copy.h"
#include "tests/support/cp1251.h"

using namespace controls;

namespace {

TEST(HexLayout, CellsAndOffsets) {
  struct Case {
    HexCell cell;
    std::int64_t offset;
  } cases[] = {
      {{2, 0}, 0}, {{3, 0}, 0}, {{4, 0}, 1}, {{33, 0}, 15}, {{35, 0}, 0}, {{50, 0}, 15},
      {{2, 1}, 16}, {{36, 2}, 33}, {{0, 0}, 0}, {{0, 3}, 47}, {{1, 3}, 48},
      {{2, 400000000}, 6400000000},  // past 4 GB
  };
  for (const auto& c : cases) EXPECT_EQ(CellToOffset(c.cell), c.offset) << c.cell.col << "," << c.cell.row;
  EXPECT_EQ(OffsetToCell(31, false), (HexCell{32, 1}));
  EXPECT_EQ(OffsetToCell(31, true), (HexCell{50, 1}));
  EXPECT_EQ(OffsetToCell(6400000001, true), (HexCell{36, 400000000}));
  EXPECT_EQ(OffsetToCell(-5, true), (HexCell{2, 0}));
  for (std::int64_t o : {std::int64_t{0}, std::int64_t{1}, std::int64_t{15}, std::int64_t{16}, std::int64_t{255}, std::int64_t{4294967297}})
    for (bool area : {false, true}) EXPECT_EQ(CellToOffset(OffsetToCell(o, area)), o);
}

TEST(HexLayout, TwinColumns) {
  EXPECT_EQ(TwinColumn(2), 35);
  EXPECT_EQ(TwinColumn(3), 35);
  EXPECT_EQ(TwinColumn(33), 50);
  EXPECT_EQ(TwinColumn(35), 2);
  EXPECT_EQ(TwinColumn(50), 32);
}

TEST(HexLayout, RowsAndWidths) {
  EXPECT_EQ(RowCount(0), 1);
  EXPECT_EQ(RowCount(16), 1);
  EXPECT_EQ(RowCount(17), 2);
  EXPECT_EQ(RowCount(4294967296), 268435456);
  EXPECT_EQ(OffsetDigits(17), 8);
  EXPECT_EQ(OffsetDigits(4294967296), 8);  // last row FFFFFFF0
  EXPECT_EQ(OffsetDigits(4294967297), 9);
  EXPECT_EQ(ColumnWidthChars(0, 2, 100), 9);
  EXPECT_EQ(ColumnWidthChars(1, 2, 100), 1);
  // Two bytes a group: every fourth hex column is wider, except the last.
  EXPECT_EQ(ColumnWidthChars(2, 2, 100), 1);
  EXPECT_EQ(ColumnWidthChars(5, 2, 100), 2);
  EXPECT_EQ(ColumnWidthChars(9, 2, 100), 2);
  EXPECT_EQ(ColumnWidthChars(33, 2, 100), 1);
  EXPECT_EQ(ColumnWidthChars(9, 4, 100), 2);
  EXPECT_EQ(ColumnWidthChars(5, 4, 100), 1);
  EXPECT_EQ(ColumnWidthChars(34, 2, 100), 1);
  EXPECT_EQ(ColumnWidthChars(40, 2, 100), 1);
}

TEST(HexLayout, ColourGroupsAlternate) {
  // Two bytes a group: columns 2-5 odd (blue), 6-9 even (navy), 10-13 odd.
  EXPECT_TRUE(IsOddGroup(2, 2));
  EXPECT_TRUE(IsOddGroup(5, 2));
  EXPECT_FALSE(IsOddGroup(6, 2));
  EXPECT_TRUE(IsOddGroup(10, 2));
  EXPECT_TRUE(IsOddGroup(9, 4));
  EXPECT_FALSE(IsOddGroup(10, 4));
}

TEST(HexLayout, Texts) {
  EXPECT_EQ(RowOffsetText(0), "00000000:");
  EXPECT_EQ(RowOffsetText(2), "00000020:");
  EXPECT_EQ(RowOffsetText(0x10000000), "100000000:");
  EXPECT_EQ(OffsetStatusText(31), "0000001F");
  EXPECT_EQ(HexDigitOfCell(0x4A, 2, false), '4');
  EXPECT_EQ(HexDigitOfCell(0x4A, 3, false), 'A');
  EXPECT_EQ(HexDigitOfCell(0x4A, 2, true), 'A');
  EXPECT_EQ(HexDigitOfCell(0x4A, 3, true), '4');
}

TEST(HexColors, DefaultsAndInverses) {
  TColors c;
  EXPECT_EQ(c.Background, kSystemWindowColour);
  EXPECT_EQ(c.OddColumn, 0xFF0000u);
  EXPECT_EQ(c.EvenColumn, 0x800000u);
  EXPECT_EQ(c.CursorFrame, 0x800000u);
  EXPECT_EQ(c.OddColumnInverse(), 0x00FFFFu);
  EXPECT_EQ(c.EvenColumnInverse(), 0x7FFFFFu);
  EXPECT_EQ(c.ChangedBackground, 0xA8FFFFu);
  c.OddColumn = 0x102030;
  EXPECT_EQ(c.OddColumnInverse(), 0xEFDFCFu);
}

TEST(HexCharacters, CodePages) {
  EXPECT_EQ(CharOfByte('A', std::nullopt, ViewCodePage::Windows1251), 'A');
  EXPECT_EQ(CharOfByte(0x0A, std::nullopt, ViewCodePage::Windows1251), '.');
  // OEM 866 0x8F is П; box drawing C5 becomes '+'.
  EXPECT_EQ(CharOfByte(0x8F, std::nullopt, ViewCodePage::Oem866), W("П")[0]);
  EXPECT_EQ(CharOfByte(0xC5, std::nullopt, ViewCodePage::Oem866), '+');
  EXPECT_EQ(CharOfByte(0xF0, std::nullopt, ViewCodePage::Koi8r), W("П")[0]);
  // Unicode: 2F 04 is я then "."; 51 04 ё; 41 00 A.
  EXPECT_EQ(CharOfByte(0x2F, 0x04, ViewCodePage::Unicode), W("Я")[0]);
  EXPECT_EQ(CharOfByte(0x04, 0x00, ViewCodePage::Unicode), '.');
  EXPECT_EQ(CharOfByte(0x51, 0x04, ViewCodePage::Unicode), W("ё")[0]);
  EXPECT_EQ(CharOfByte(0x41, 0x00, ViewCodePage::Unicode), 'A');
  EXPECT_EQ(CharOfByte(0x2F, std::nullopt, ViewCodePage::Unicode), '/');
  // UTF-8: one byte a cell; a two-byte letter Windows-1251 holds shows at its
  // first byte, its second byte and any other byte beyond ASCII as ".".
  EXPECT_EQ(CharOfByte(0xD0, 0x9F, ViewCodePage::Utf8), W("П")[0]);
  EXPECT_EQ(CharOfByte(0x9F, 0x20, ViewCodePage::Utf8), '.');
  EXPECT_EQ(CharOfByte(0xD2, 0x9A, ViewCodePage::Utf8), '.');  // Kazakh Қ: not in Windows-1251
  EXPECT_EQ(CharOfByte(0xD0, std::nullopt, ViewCodePage::Utf8), '.');
  EXPECT_EQ(CharOfByte('z', 0xD0, ViewCodePage::Utf8), 'z');
}

TEST(HexCopy, HexAndText) {
  EXPECT_EQ(CopyAsHex("Hi"), "4869");
  EXPECT_EQ(CopyAsHex("\r\n"), "0D0A");
  EXPECT_EQ(CopyAsHex(""), "");
  EXPECT_EQ(CopyAsText(Bytes({0x41, 0x00, 0x42}), ViewCodePage::Windows1251), "A B");
  EXPECT_EQ(CopyAsText(Bytes({'a', 0x09, 0x0D, 0x0A, 0x01, 0xE0}), ViewCodePage::Windows1251),
            Bytes({'a', 0x09, 0x0D, 0x0A, ' ', 0xE0}));
  EXPECT_EQ(CopyAsText(Bytes({0x8F, 0xE0, 0x00}), ViewCodePage::Oem866), W("Пр "));
  // Unicode: pairs as the character cells show them; the last byte has no next.
  EXPECT_EQ(CopyAsText(Bytes({0x1F, 0x04, 0x41, 0x00, 0x10}), ViewCodePage::Unicode), W("П.A.."));
  EXPECT_EQ(CopyAsText(Bytes({0x51}), ViewCodePage::Unicode), "Q");
  // UTF-8 is decoded; what Windows-1251 lacks and a cut letter become '?'.
  EXPECT_EQ(CopyAsText("Пқ\xD0", ViewCodePage::Utf8), W("П??"));
}

}  // namespace

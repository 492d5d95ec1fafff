/*
 * Drives HexViewModel through its grid of cells. Column 0 is the offset label and columns 2–33
 * hold two nibble cells per byte. Then comes a gap column, and columns 35–50 show each byte as
 * text, sixteen bytes a row. Tests open a ByteSource or a real file, move the cursor with keys,
 * clicks and GotoOffset, then select, copy, search and read cell views. Along the way they check
 * the status text and repaint ranges that the fixture's callbacks record. SparseSource serves
 * files of several gigabytes without holding them and counts what is read. This lets the tests
 * confirm that the view reads only its visible window and its search blocks.
 */
#include "controls/hex_view_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/cp1251.h"
#include "tests/support/temp_dir.h"
#include "text/codepages.h"

using namespace controls;

namespace {

// A file of any size that is zero except for a few bytes, counting reads.
class SparseSource : public ByteSource {
 public:
  explicit SparseSource(std::int64_t size) : size_(size) {}
  std::int64_t Size() override { return size_; }
  // Returns -1 for a negative offset, 0 at or past the end, and otherwise min(count, size -
  // offset) zero bytes. Each mark whose offset falls inside that window is written into it. For
  // example, a read at size - 16 of 16 bytes puts a mark at size - 1 into out[15].
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override {
    ++reads;
    if (offset < 0) return -1;
    if (offset >= size_) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, size_ - offset));
    auto* out = static_cast<char*>(buffer);
    std::memset(out, 0, n);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const std::int64_t at = marks_at[i] - offset;
      if (at >= 0 && at < static_cast<std::int64_t>(n)) out[at] = marks[i];
    }
    bytes_read += static_cast<std::int64_t>(n);
    return static_cast<std::int64_t>(n);
  }
  std::string marks;
  std::vector<std::int64_t> marks_at;
  int reads = 0;
  std::int64_t bytes_read = 0;

 private:
  std::int64_t size_;
};

struct HexFixture : testing::Test {
  HexViewModel view;
  std::string status;
  std::vector<std::pair<std::int64_t, std::int64_t>> repaints;
  // Ten visible rows fix the page size used by the paging and scrolling tests below.
  void SetUp() override {
    view.OnStatusOffset = [this](const std::string& s) { status = s; };
    view.OnRepaintRows = [this](std::int64_t a, std::int64_t b) { repaints.emplace_back(a, b); };
    view.SetVisibleRows(10);
  }
  void Open(const std::string& bytes) { view.OpenSource(std::make_unique<MemoryByteSource>(bytes), "mem"); }
  // Joins the text of every column of one row, so a whole row can be compared as one string.
  std::string Row(std::int64_t row) {
    std::string s;
    for (int col = 0; col <= kLastColumn; ++col) s += view.CellView({col, row}, true).text;
    return s;
  }
};

TEST_F(HexFixture, EmptyFileShowsOneOffsetRow) {
  Open("");
  EXPECT_EQ(view.RowCount(), 1);
  EXPECT_EQ(view.CellView({0, 0}, true).text, "00000000:");
  EXPECT_EQ(view.CellView({2, 0}, true).text, " ");
  EXPECT_TRUE(view.CellView({2, 0}, true).cursor);
  // With no bytes, a move to the second nibble cell is refused and the cursor stays on column 2.
  EXPECT_FALSE(view.MoveTo({4, 0}));
  EXPECT_EQ(view.Cursor(), (HexCell{2, 0}));
  EXPECT_EQ(view.CopyAsHex(), "");
}

TEST_F(HexFixture, SeventeenBytesShowTwoRows) {
  Open("0123456789abcdefZ");
  EXPECT_EQ(view.RowCount(), 2);
  EXPECT_EQ(Row(0), "00000000: 30313233343536373839616263646566 0123456789abcdef");
  EXPECT_EQ(Row(1), "00000010: 5A                               Z               ");
  // Clicking right of the last byte puts the cursor on it, in the same area.
  view.MouseDown({20, 1}, {}, false);
  EXPECT_EQ(view.Cursor(), (HexCell{2, 1}));
  EXPECT_EQ(status, "00000010");
  view.MouseDown({45, 1}, {}, false);
  EXPECT_EQ(view.Cursor(), (HexCell{35, 1}));
}

TEST_F(HexFixture, ColoursAndSelectionMarksOfCells) {
  Open(std::string(32, 'x'));
  // With the default grouping, byte 0 (column 2) and byte 2 (column 6) are in different groups.
  // With four bytes per column, byte 2 joins byte 0's group.
  EXPECT_TRUE(view.CellView({2, 0}, true).odd_group);
  EXPECT_FALSE(view.CellView({6, 0}, true).odd_group);
  view.SetBytesPerColumn(4);
  EXPECT_TRUE(view.CellView({6, 0}, true).odd_group);
  view.GotoOffset(1);
  view.SelectTo(3);
  // Bytes 1 to 3 are selected. Column 4 is byte 1's first nibble, column 38 is byte 3's text cell,
  // and column 39 is byte 4.
  EXPECT_FALSE(view.CellView({2, 0}, true).selected);
  EXPECT_TRUE(view.CellView({4, 0}, true).selected);
  EXPECT_TRUE(view.CellView({38, 0}, true).selected);
  EXPECT_FALSE(view.CellView({39, 0}, true).selected);
  // Column 36 is the text cell of byte 1, the cursor's byte in the other area.
  EXPECT_TRUE(view.CellView({36, 0}, true).twin_frame);
  EXPECT_TRUE(view.CellView({4, 0}, true).cursor);
  // The cursor mark appears only when the second argument is true.
  EXPECT_FALSE(view.CellView({4, 0}, false).cursor);
}

TEST_F(HexFixture, GapColumnClickGoesToTheLastNibble) {
  Open(std::string(40, 'x'));
  view.MouseDown({kGapColumn, 1}, {}, false);
  // Column 33 is the second nibble of byte 15, the last byte of row 1.
  EXPECT_EQ(view.Cursor(), (HexCell{33, 1}));
  // Without the mouse button the move is refused.
  EXPECT_FALSE(view.MoveTo({kGapColumn, 0}));
  EXPECT_EQ(view.Cursor(), (HexCell{33, 1}));
}

TEST_F(HexFixture, ShiftArrowsSelect) {
  Open("0123456789");
  const HexInput shift{true, false, false, false};
  view.KeyDown(HexKey::Shift, shift);
  view.KeyDown(HexKey::Right, shift);  // first nibble to second: byte 0 only
  EXPECT_EQ(view.SelStart(), 0);
  EXPECT_EQ(view.SelEnd(), 0);
  // The cursor goes from nibble 1 to nibble 7, which is the second nibble of byte 3, so the
  // selection covers bytes 0 to 3.
  for (int i = 0; i < 6; ++i) view.KeyDown(HexKey::Right, shift);
  EXPECT_EQ(view.SelStart(), 0);
  EXPECT_EQ(view.SelEnd(), 3);
  EXPECT_EQ(view.CopyAsHex(), "30313233");
  EXPECT_EQ(view.CopyAsText(), "0123");
  EXPECT_EQ(view.CursorOffset(), 0);  // the anchor
  EXPECT_EQ(view.OtherEnd(), 3);
  EXPECT_EQ(view.SelectionLength(), 4);
  EXPECT_TRUE(view.CursorInSelection());
  // A plain arrow drops the selection.
  view.KeyDown(HexKey::Right, {});
  EXPECT_FALSE(view.HasSelection());
  EXPECT_FALSE(view.CursorInSelection());
}

TEST_F(HexFixture, ShiftLeftPastTheAnchorSelectsBackwards) {
  Open("0123456789");
  view.GotoOffset(3);
  const HexInput shift{true, false, false, false};
  view.KeyDown(HexKey::Shift, shift);
  for (int i = 0; i < 6; ++i) view.KeyDown(HexKey::Left, shift);
  EXPECT_EQ(view.SelStart(), 0);
  EXPECT_EQ(view.SelEnd(), 3);
  EXPECT_EQ(view.CursorOffset(), 3);
  EXPECT_EQ(view.OtherEnd(), 0);
}

TEST_F(HexFixture, KeysMoveInTheirArea) {
  Open(std::string(100, 'x'));  // rows 0..6, last byte 99 on row 6
  view.KeyDown(HexKey::Tab, {});
  // Tab keeps the byte and switches area: byte 0's text cell is column 35.
  EXPECT_EQ(view.Cursor(), (HexCell{35, 0}));
  view.KeyDown(HexKey::End, {});
  EXPECT_EQ(view.Cursor(), (HexCell{50, 0}));
  view.KeyDown(HexKey::Right, {});
  // Right from the last text column wraps to the first text column of the next row.
  EXPECT_EQ(view.Cursor(), (HexCell{35, 1}));
  view.KeyDown(HexKey::End, {false, true, false, false});
  EXPECT_EQ(CellToOffset(view.Cursor()), 99);
  // 99 is 6 × 16 + 3, so the cursor is on row 6, text column 35 + 3.
  EXPECT_EQ(view.Cursor().col, 35 + 3);
  view.KeyDown(HexKey::Right, {});  // not beyond the last byte
  EXPECT_EQ(CellToOffset(view.Cursor()), 99);
  view.KeyDown(HexKey::Home, {false, true, false, false});
  EXPECT_EQ(view.Cursor(), (HexCell{35, 0}));
  view.KeyDown(HexKey::Tab, {});
  EXPECT_EQ(view.Cursor(), (HexCell{2, 0}));
  view.KeyDown(HexKey::Left, {});  // nothing before byte 0
  EXPECT_EQ(view.Cursor(), (HexCell{2, 0}));
  view.KeyDown(HexKey::Right, {});
  view.KeyDown(HexKey::Right, {});
  EXPECT_EQ(view.Cursor(), (HexCell{4, 0}));
  view.KeyDown(HexKey::Left, {});
  // In the hex area Left steps one nibble, from column 4 back to 3.
  EXPECT_EQ(view.Cursor(), (HexCell{3, 0}));
  // Down onto the short last row lands on its last byte.
  view.GotoOffset(95 - 16 + 10);  // row 5, byte 10 of it
  view.KeyDown(HexKey::Down, {});
  EXPECT_EQ(CellToOffset(view.Cursor()), 99);
  // Ctrl+Up is the grid's own: the view scrolls, the cursor stays.
  EXPECT_TRUE(view.KeyDown(HexKey::Up, {false, true, false, false}));
  EXPECT_EQ(CellToOffset(view.Cursor()), 99);
  // Ctrl+Right: the row's last column, corrected to the last byte.
  view.KeyDown(HexKey::Right, {false, true, false, false});
  EXPECT_EQ(view.Cursor(), (HexCell{35 + 3, 6}));
}

TEST_F(HexFixture, PagesMoveCursorAndTopRow) {
  Open(std::string(16 * 100, 'x'));
  view.KeyDown(HexKey::PageDown, {});
  // A page is the visible rows minus one: 10 rows give a move of 9 for both the cursor and the top
  // row.
  EXPECT_EQ(view.Cursor().row, 9);
  EXPECT_EQ(view.TopRow(), 9);
  view.KeyDown(HexKey::PageDown, {false, true, false, false});
  EXPECT_EQ(view.Cursor().row, 18);
  view.KeyDown(HexKey::PageUp, {false, true, false, false});
  EXPECT_EQ(view.Cursor().row, 9);
  view.KeyDown(HexKey::PageUp, {});
  EXPECT_EQ(view.Cursor().row, 0);
  EXPECT_EQ(view.TopRow(), 0);
  view.KeyDown(HexKey::End, {false, true, false, false});
  // 1600 bytes make 100 rows. With 10 visible, the last top row is 90.
  EXPECT_EQ(view.TopRow(), 90);
}

TEST_F(HexFixture, FindNextSelectsAndGoesOnAfterTheMatch) {
  Open("xxABxxabab");
  EXPECT_TRUE(view.FindNext("ab", false));
  EXPECT_EQ(view.SelStart(), 2);
  EXPECT_EQ(view.SelEnd(), 3);
  // The cursor goes to the match's last byte, 3, so the next search starts after it.
  EXPECT_EQ(CellToOffset(view.Cursor()), 3);
  EXPECT_TRUE(view.FindNext("ab", false));
  EXPECT_EQ(view.SelStart(), 6);
  EXPECT_TRUE(view.FindNext("ab", false));
  EXPECT_EQ(view.SelStart(), 8);  // right after the previous match
  EXPECT_FALSE(view.FindNext("ab", false));
  EXPECT_EQ(view.SelStart(), 8);  // a failed search changes nothing
  EXPECT_TRUE(view.FindPrevious("ab", false));
  EXPECT_EQ(view.SelStart(), 6);
  // A backward match puts the cursor on the match's first byte.
  EXPECT_EQ(CellToOffset(view.Cursor()), 6);
  EXPECT_TRUE(view.FindPrevious("ab", false));
  EXPECT_EQ(view.SelStart(), 2);
  EXPECT_FALSE(view.FindPrevious("ab", false));
  // A query of separators alone has no terms, so the search fails.
  EXPECT_FALSE(view.FindNext("+", false));
}

TEST_F(HexFixture, FindInOemView) {
  const std::string oem = text::Recode(W("старый Кот спит"), text::ToEncodingTable(text::CodePage::Oem866));
  Open(oem);
  view.code_page = ViewCodePage::Oem866;
  EXPECT_TRUE(view.FindNext("кот", false));  // the query is UTF-8
  // "старый " is seven one-byte characters in code page 866, so "Кот" starts at 7.
  EXPECT_EQ(view.SelStart(), 7);
  EXPECT_EQ(view.CopyAsText(), W("Кот"));
  view.code_page = ViewCodePage::Windows1251;
  view.GotoOffset(0);
  EXPECT_FALSE(view.FindNext("кот", false));
}

TEST_F(HexFixture, StatusShowsTheCursorOffset) {
  Open(std::string(64, 'x'));
  view.GotoOffset(31);
  // Offset 31 is shown as eight hex digits.
  EXPECT_EQ(status, "0000001F");
  view.GotoOffset(64);  // outside: ignored
  EXPECT_EQ(CellToOffset(view.Cursor()), 31);
}

TEST_F(HexFixture, SelectionRepaintsOnlyChangedRows) {
  Open(std::string(160, 'x'));
  view.GotoOffset(20);
  repaints.clear();
  view.SelectTo(100);
  ASSERT_EQ(repaints.size(), 1u);
  // Offsets 20 and 100 lie on rows 1 and 6 (100 / 16 = 6). Only that range is reported, in one
  // call.
  EXPECT_EQ(repaints[0], (std::pair<std::int64_t, std::int64_t>{1, 6}));
}

TEST(HexView, HugeSparseFileReadsOnlyItsWindow) {
  constexpr std::int64_t kSize = std::int64_t{5} << 30;  // 5 GB
  constexpr std::int64_t kPastFourGb = (std::int64_t{4} << 30) + 7;
  constexpr std::int64_t kNearEnd = kSize - 3 * 1000 * 1000;
  HexViewModel view;
  view.SetVisibleRows(30);
  auto owned = std::make_unique<SparseSource>(kSize);
  SparseSource* src = owned.get();
  src->marks = "Qzy";
  src->marks_at = {kSize - 1, kNearEnd, kPastFourGb};
  view.OpenSource(std::move(owned), "huge");
  EXPECT_EQ(view.RowCount(), kSize / 16);
  for (std::int64_t row = 0; row < 30; ++row) view.CellView({2, row}, true);
  // Drawing 30 rows from the top must read no more than one 65536-byte window.
  EXPECT_LE(src->bytes_read, 65536);

  view.KeyDown(HexKey::End, {false, true, false, false});
  EXPECT_EQ(view.CursorOffset(), kSize - 1);
  EXPECT_EQ(view.CellView({kLastColumn, view.Cursor().row}, true).text, "Q");
  // The last row starts at kSize - 16, which is 0x13FFFFFF0. Labels widen past eight digits
  // instead of wrapping.
  EXPECT_EQ(view.CellView({0, view.Cursor().row}, true).text, "13FFFFFF0:");
  EXPECT_LE(src->bytes_read, 2 * 65536);

  view.GotoOffset(kPastFourGb);
  // 'y' is 0x79, so its first nibble cell shows "7".
  EXPECT_EQ(view.CellView(OffsetToCell(kPastFourGb, false), true).text, "7");
  EXPECT_EQ(view.CellView(OffsetToCell(kPastFourGb, true), true).text, "y");
  EXPECT_EQ(view.CellView({0, view.Cursor().row}, true).text, "100000000:");

  // Searches stream the file in blocks, both ways, beyond 4 GB.
  view.KeyDown(HexKey::End, {false, true, false, false});
  // The search is case-insensitive, so "Z" finds the 'z' at kNearEnd, going backward from the last
  // byte. "q" then finds the 'Q' at the end going forward.
  EXPECT_TRUE(view.FindPrevious("Z", false));
  EXPECT_EQ(view.SelStart(), kNearEnd);
  EXPECT_TRUE(view.FindNext("q", false));
  EXPECT_EQ(view.SelStart(), kSize - 1);
  EXPECT_EQ(view.CopyAsText(), "Q");
}

TEST(HexView, FileSourceReadsAndCopies) {
  TempDir dir;
  const std::string path = dir.Write("h.bin", Bytes({0x48, 0x69, 0x00, 0x41}));
  HexViewModel view;
  ASSERT_TRUE(view.OpenFile(path));
  EXPECT_EQ(view.FileName(), path);
  EXPECT_EQ(view.DataSize(), 4);
  view.SelectTo(1);
  // The cursor at 0 and SelectTo(1) select bytes 0 and 1, copied as their hex digits.
  EXPECT_EQ(view.CopyAsHex(), "4869");
  view.CloseFile();
  EXPECT_EQ(view.DataSize(), 0);
  EXPECT_EQ(view.FileName(), "");
  // A failed open leaves the view empty but still drawable, as one offset row.
  EXPECT_FALSE(view.OpenFile(dir.Join("missing")));
  EXPECT_EQ(view.DataSize(), 0);
  EXPECT_EQ(view.CellView({0, 0}, true).text, "00000000:");
}

}  // namespace

namespace {

// A real file past 4 GB (sparse where the file system allows it): the view
// opens it, shows its last row and finds a mark there through the file's
// 64-bit offsets, reading only its window and its search blocks.
TEST(HexView, FileBeyondFourGigabytes) {
  TempDir dir;
  const std::string path = dir.Write("big.bin", "head");
  constexpr std::int64_t kSize = (std::int64_t{4} << 30) + 32;
  std::error_code ec;
  // The file is grown to past 4 GB without writing its body. If the file system refuses, the test
  // is skipped rather than failed.
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(kSize), ec);
  if (ec) GTEST_SKIP() << "cannot make a 4 GB file here: " << ec.message();
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kSize - 8);
    f.write("MARKmark", 8);
    ASSERT_TRUE(f.good());
  }
  HexViewModel view;
  ASSERT_TRUE(view.OpenFile(path));
  EXPECT_EQ(view.DataSize(), kSize);
  EXPECT_EQ(view.RowCount(), kSize / 16);
  EXPECT_EQ(view.CellView({35, 0}, true).text, "h");
  view.KeyDown(HexKey::End, {false, true, false, false});
  EXPECT_EQ(view.CursorOffset(), kSize - 1);
  // The last row starts at kSize - 16, which is 0x100000010. The "M" at kSize - 8 is byte 8 of
  // that row, in text column kLastColumn - 7.
  EXPECT_EQ(view.CellView({0, view.Cursor().row}, true).text, "100000010:");
  EXPECT_EQ(view.CellView({kLastColumn - 7, view.Cursor().row}, true).text, "M");
  // The cursor stands on the last byte: a match must end before it.
  EXPECT_TRUE(view.FindPrevious("mar", true));
  // "mar" at kSize - 4 ends at kSize - 2, before the cursor's byte. The case-sensitive search
  // skips "MAR" at kSize - 8 because it finds the nearer match first.
  EXPECT_EQ(view.SelStart(), kSize - 4);
  EXPECT_TRUE(view.FindPrevious("MARK", true));
  EXPECT_EQ(view.SelStart(), kSize - 8);
  EXPECT_EQ(view.CopyAsHex(), "4D41524B");
  view.CloseFile();
}

}  // namespace

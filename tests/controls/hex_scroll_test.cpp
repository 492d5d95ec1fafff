// The hex view sideways and with Ctrl: horizontal scrolling that keeps the
// offsets fixed and the cursor in view, the grid's Ctrl+Up/Down/Left, and
// the colours each cell is drawn in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/hex_view_model.h"

using namespace controls;

namespace {

// A file of `size` bytes that reads as zeros.
class Zeros : public ByteSource {
 public:
  explicit Zeros(std::int64_t size) : size_(size) {}
  std::int64_t Size() override { return size_; }
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) override {
    if (offset < 0) return -1;
    if (offset >= size_) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), size_ - offset));
    std::fill_n(static_cast<char*>(buffer), n, 'A');
    return static_cast<std::int64_t>(n);
  }

 private:
  std::int64_t size_;
};

HexInput Ctrl() {
  HexInput in;
  in.ctrl = true;
  return in;
}

// A model over `size` bytes in a window `width` pixels wide with 8-pixel
// characters and 10 rows in view.
std::unique_ptr<HexViewModel> Model(std::int64_t size, int width) {
  auto m = std::make_unique<HexViewModel>();
  m->OpenSource(std::make_unique<Zeros>(size), "zeros");
  m->SetVisibleRows(10);
  m->SetMetrics(8, width);
  return m;
}

TEST(HexScroll, ColumnsScrollSidewaysAndTheCursorStaysInView) {
  // 446 pixels: the offset column and a part of the hex area.
  auto m = Model(4096, 446);
  EXPECT_EQ(m->LeftCol(), kFirstHexColumn);
  ASSERT_GT(m->MaxLeftCol(), kFirstHexColumn) << "the columns must not fit";
  const int fixed = m->ColumnWidth(0) + m->ColumnWidth(1);
  EXPECT_EQ(m->ColumnLeft(kFirstHexColumn), fixed);
  // The cursor moved into the character area brings its column into view.
  m->MoveTo({kLastColumn, 3});
  EXPECT_EQ(m->LeftCol(), m->MaxLeftCol());
  EXPECT_LE(m->ColumnLeft(kLastColumn) + m->ColumnWidth(kLastColumn), 446);
  EXPECT_EQ(m->ColumnLeft(kFirstHexColumn), -1);
  EXPECT_EQ(m->ColumnLeft(0), 0) << "the offsets do not scroll";
  EXPECT_EQ(m->CellAt(446 - 2, 0, 16).col, kLastColumn);
  // Home stays in the character area; the hex area's first column scrolls back.
  m->KeyDown(HexKey::Home, {});
  EXPECT_EQ(m->Cursor().col, kFirstCharColumn);
  EXPECT_GE(m->LeftCol(), kFirstHexColumn);
  m->MoveTo({kFirstHexColumn, 3});
  EXPECT_EQ(m->LeftCol(), kFirstHexColumn);
  // Scrolling never goes past the last full page.
  m->SetLeftCol(kLastColumn);
  EXPECT_EQ(m->LeftCol(), m->MaxLeftCol());
  m->SetLeftCol(0);
  EXPECT_EQ(m->LeftCol(), kFirstHexColumn);
  // A window wide enough for everything does not scroll at all.
  auto wide = Model(4096, 2000);
  EXPECT_EQ(wide->MaxLeftCol(), kFirstHexColumn);
  wide->MoveTo({kLastColumn, 0});
  EXPECT_EQ(wide->LeftCol(), kFirstHexColumn);
}

// A column is as wide as its characters (8 pixels each here), no wider: the
// grid's lines have no width.
TEST(HexScroll, ColumnsAreAsWideAsTheirCharacters) {
  auto m = Model(4096, 2000);
  const struct {
    int col, width;
  } cases[] = {{0, 9 * 8}, {1, 8}, {kFirstHexColumn, 8}, {5, 16}, {kLastHexColumn, 8}, {kGapColumn, 8},
               {kFirstCharColumn, 8}, {kLastColumn, 8}};
  for (const auto& c : cases) EXPECT_EQ(m->ColumnWidth(c.col), c.width) << c.col;
  EXPECT_EQ(m->ColumnLeft(kFirstHexColumn), 10 * 8);
  // 32 hex digits, 7 gaps between the 8 groups, the blank column.
  EXPECT_EQ(m->ColumnLeft(kFirstCharColumn), (10 + 32 + 7 + 1) * 8);
}

TEST(HexScroll, CtrlUpAndDownScrollTheRowsAndLeaveTheCursor) {
  auto m = Model(100 * 16, 2000);
  m->MoveTo({5, 4});
  EXPECT_TRUE(m->KeyDown(HexKey::Down, Ctrl()));
  EXPECT_EQ(m->TopRow(), 1);
  EXPECT_EQ(m->Cursor(), (HexCell{5, 4}));
  EXPECT_TRUE(m->KeyDown(HexKey::Up, Ctrl()));
  EXPECT_TRUE(m->KeyDown(HexKey::Up, Ctrl()));
  EXPECT_EQ(m->TopRow(), 0);
  m->SetTopRow(90);
  EXPECT_TRUE(m->KeyDown(HexKey::Down, Ctrl()));
  EXPECT_EQ(m->TopRow(), 90) << "the last page is the lowest the grid scrolls";
}

TEST(HexScroll, CtrlLeftMovesAPageOfColumnsLeft) {
  auto m = Model(4096, 446);
  m->MoveTo({kLastColumn, 2});
  const int left = m->LeftCol();
  const int page = m->VisibleColumns();
  ASSERT_GT(kLastColumn - page, kFirstHexColumn);
  ASSERT_NE(kLastColumn - page, kGapColumn);
  EXPECT_TRUE(m->KeyDown(HexKey::Left, Ctrl()));
  EXPECT_EQ(m->Cursor().col, kLastColumn - page);
  EXPECT_EQ(m->Cursor().row, 2);
  EXPECT_EQ(m->LeftCol(), std::max(left - page, static_cast<int>(kFirstHexColumn)));
  // From near the left edge it stops at the first hex column.
  m->MoveTo({4, 2});
  EXPECT_TRUE(m->KeyDown(HexKey::Left, Ctrl()));
  EXPECT_EQ(m->Cursor().col, kFirstHexColumn);
  EXPECT_EQ(m->LeftCol(), kFirstHexColumn);
}

TEST(HexColours, EachKindOfCellInItsColour) {
  TColors c;
  c.Background = 0x00FFFFFF;
  const Colour font = 0x00112233;
  HexCellView offset;
  offset.kind = HexCellView::Kind::Offset;
  HexCellView odd;
  odd.kind = HexCellView::Kind::HexDigit;
  odd.odd_group = true;
  HexCellView even = odd;
  even.odd_group = false;
  HexCellView ch;
  ch.kind = HexCellView::Kind::Character;
  HexCellView blank;
  const struct Case {
    const char* name;
    HexCellView view;
    bool selected;
    HexCellColours colours;
  } cases[] = {
      {"offset", offset, false, {c.Offset, c.Background}},
      {"odd group", odd, false, {c.OddColumn, c.Background}},
      {"even group", even, false, {c.EvenColumn, c.Background}},
      {"character", ch, false, {font, c.Background}},
      {"blank", blank, false, {font, c.Background}},
      {"selected odd digit", odd, true, {c.OddColumnInverse(), c.OddColumn}},
      {"selected even digit", even, true, {c.EvenColumnInverse(), c.EvenColumn}},
      {"selected character", ch, true, {c.Background, font}},
  };
  for (const Case& k : cases) {
    HexCellView v = k.view;
    v.selected = k.selected;
    EXPECT_EQ(CellColours(v, c, font), k.colours) << k.name;
  }
}

}  // namespace

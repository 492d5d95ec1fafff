// The viewer's line layout: line breaks of every kind, wrapping at blanks or
// inside long words, offset <-> line, positions with tabs.
#include <gtest/gtest.h>

#include "controls/text_layout.h"

namespace controls {
namespace {

CharWidths Uniform(int w) {
  CharWidths widths;
  widths.width.fill(w);
  widths.tab_stops = 4;
  return widths;
}

TEST(TextLayout, LineBreaksOfEveryKind) {
  const std::string text = "ab\r\ncd\ref\ngh";
  TextLayout layout;
  layout.Build(text, Uniform(1), 0);
  ASSERT_EQ(layout.LineCount(), 4);
  const std::int64_t starts[] = {0, 4, 7, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.LineStart(i), starts[i]);
    EXPECT_EQ(layout.LineEnd(i), starts[i] + 2);
  }
  EXPECT_EQ(layout.LineOf(0), 0);
  EXPECT_EQ(layout.LineOf(3), 0);  // inside CR LF: the line it ends
  EXPECT_EQ(layout.LineOf(4), 1);
  EXPECT_EQ(layout.LineOf(12), 3);  // the text's end
  // A final line break opens an empty last line.
  layout.Build("a\r\n", Uniform(1), 0);
  EXPECT_EQ(layout.LineCount(), 2);
  EXPECT_EQ(layout.LineStart(1), 3);
  layout.Build("", Uniform(1), 0);
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST(TextLayout, WrapsAtTheLastBlankOrInsideALongWord) {
  TextLayout layout;
  layout.Build("one two three", Uniform(10), 75);  // 7 characters a line
  ASSERT_EQ(layout.LineCount(), 2);
  EXPECT_EQ(layout.LineStart(1), 8);  // "one two " | "three"
  layout.Build("abcdefghijklmnop", Uniform(10), 50);
  ASSERT_EQ(layout.LineCount(), 4);
  EXPECT_EQ(layout.LineStart(1), 5);
  EXPECT_EQ(layout.LineStart(3), 15);
  EXPECT_EQ(layout.MaxWidth(), 50);
  layout.Build("x", Uniform(10), 1);  // narrower than one character: still progresses
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST(TextLayout, PositionsExpandTabs) {
  const std::string text = "a\tb";
  std::vector<int> xs = CharPositions(text, 0, 3, Uniform(10));  // tab stop every 40
  EXPECT_EQ(xs, (std::vector<int>{0, 10, 40, 50}));
  EXPECT_EQ(OffsetAtX(text, 0, 3, 4, Uniform(10)), 0);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 6, Uniform(10)), 1);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 44, Uniform(10)), 2);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 500, Uniform(10)), 3);
}

}  // namespace
}  // namespace controls

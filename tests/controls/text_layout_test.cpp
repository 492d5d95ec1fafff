// The viewer's line layout: line breaks of every kind, wrapping at blanks or
// inside long words, offset <-> line, positions with tabs.
#include <gtest/gtest.h>

#include "controls/text_layout.h"

namespace controls {
namespace {

CharWidths Uniform(int w) {
  CharWidths widths([w](char32_t) { return w; });
  widths.tab_stops = 4;
  return widths;
}

TEST(TextLayout, LineBreaksOfEveryKind) {
  const std::u16string text = u"ab\r\ncd\ref\ngh";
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
  layout.Build(u"a\r\n", Uniform(1), 0);
  EXPECT_EQ(layout.LineCount(), 2);
  EXPECT_EQ(layout.LineStart(1), 3);
  layout.Build(u"", Uniform(1), 0);
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST(TextLayout, WrapsAtTheLastBlankOrInsideALongWord) {
  TextLayout layout;
  layout.Build(u"one two three", Uniform(10), 75);  // 7 characters a line
  ASSERT_EQ(layout.LineCount(), 2);
  EXPECT_EQ(layout.LineStart(1), 8);  // "one two " | "three"
  layout.Build(u"abcdefghijklmnop", Uniform(10), 50);
  ASSERT_EQ(layout.LineCount(), 4);
  EXPECT_EQ(layout.LineStart(1), 5);
  EXPECT_EQ(layout.LineStart(3), 15);
  EXPECT_EQ(layout.MaxWidth(), 50);
  layout.Build(u"x", Uniform(10), 1);  // narrower than one character: still progresses
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST(TextLayout, PositionsExpandTabs) {
  const std::u16string text = u"a\tb";
  std::vector<int> xs = CharPositions(text, 0, 3, Uniform(10));  // tab stop every 40
  EXPECT_EQ(xs, (std::vector<int>{0, 10, 40, 50}));
  EXPECT_EQ(OffsetAtX(text, 0, 3, 4, Uniform(10)), 0);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 6, Uniform(10)), 1);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 44, Uniform(10)), 2);
  EXPECT_EQ(OffsetAtX(text, 0, 3, 500, Uniform(10)), 3);
}

TEST(TextLayout, ACharacterPastTheBmpIsOneCharacterOfItsOwnWidth) {
  // "a", U+1F600 (a surrogate pair, 30 pixels wide), "b"; every other character 10.
  const std::u16string text = u"a\U0001F600b";
  ASSERT_EQ(text.size(), 4u);
  int measured_pairs = 0;
  CharWidths widths([&](char32_t c) {
    if (c == 0x1F600) ++measured_pairs;
    return c == 0x1F600 ? 30 : 10;
  });
  EXPECT_EQ(CharPositions(text, 0, 4, widths), (std::vector<int>{0, 10, 40, 40, 50}));
  EXPECT_EQ(measured_pairs, 1);  // measured once, whole, and remembered
  // A click anywhere on the pair lands before or after it, never inside.
  for (int x = 0; x < 60; ++x) EXPECT_NE(OffsetAtX(text, 0, 4, x, widths), 2) << x;
  EXPECT_EQ(OffsetAtX(text, 0, 4, 20, widths), 1);
  EXPECT_EQ(OffsetAtX(text, 0, 4, 30, widths), 3);
  // Wrapping never puts the pair's halves on two lines.
  TextLayout layout;
  layout.Build(text, widths, 25);
  for (std::int64_t line = 0; line < layout.LineCount(); ++line) EXPECT_NE(layout.LineStart(line), 2);
}

TEST(TextLayout, CyrillicAndKazakhLettersAreMeasuredByTheirOwnWidths) {
  // Widths by character, as a font gives them: no letter is taken for a byte.
  CharWidths widths([](char32_t c) { return c == U'қ' ? 12 : c == U'ж' ? 14 : 8; });
  const std::u16string text = u"жқa";
  EXPECT_EQ(CharPositions(text, 0, 3, widths), (std::vector<int>{0, 14, 26, 34}));
}

}  // namespace
}  // namespace controls

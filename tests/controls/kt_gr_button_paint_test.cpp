// The graphic button's painting arithmetic.
#include <gtest/gtest.h>

#include "controls/kt_gr_button_paint.h"

namespace controls {
namespace {

TEST(KtGrButtonPaint, GradientRunsFromLightToShadowAndIsPlainWhenEqual) {
  Rgb light{255, 255, 255}, shadow{128, 128, 128};
  // Step 0 of 25 is the light colour and step 25 is the shadow. Steps in between move each channel
  // toward the shadow in proportion.
  EXPECT_EQ(GradientColor(light, shadow, 0, 25), light);
  EXPECT_EQ(GradientColor(light, shadow, 25, 25), shadow);
  // 127 × 10 / 25 = 50.8 is taken off each channel, which gives 204.
  EXPECT_EQ(GradientColor(light, shadow, 10, 25), (Rgb{204, 204, 204}));  // 255 - 50.8
  Rgb same{10, 20, 30};
  for (int i = 0; i <= 25; ++i) EXPECT_EQ(GradientColor(same, same, i, 25), same);
}

TEST(KtGrButtonPaint, CaptionAndGlyphPlaces) {
  ButtonMetrics m;
  m.width = 43;
  m.height = 25;
  m.caption_width = 20;
  m.caption_height = 13;
  m.glyph_width = 16;
  m.glyph_height = 16;
  m.spacing = 1;
  // Caption x is 11 + 8 + 1 = 20, and the glyph's x is (43 − 16 − 20 − 1) / 2 = 3. Caption y is
  // (25 − 13) / 2 = 6.
  EXPECT_EQ(CaptionOrigin(m), (PaintPoint{11 + 8 + 1, 6}));
  EXPECT_EQ(GlyphOrigin(m), (PaintPoint{(43 - 16 - 20 - 1) / 2, (25 - 16) / 2 + 1}));
  m.pressed = true;
  // Pressing moves the caption and the glyph one pixel right and one pixel down.
  EXPECT_EQ(CaptionOrigin(m), (PaintPoint{21, 7}));
  EXPECT_EQ(GlyphOrigin(m), (PaintPoint{4, 6}));
  m.pressed = false;
  m.glyph_pos = gpTop;
  EXPECT_EQ(CaptionOrigin(m), (PaintPoint{11, 6 + 8 + 1}));
  EXPECT_EQ(GlyphOrigin(m), (PaintPoint{14, (25 - 16 - 13 - 1) / 2}));
  m.justification = jLeft;
  m.glyph_pos = gpCenter;
  EXPECT_EQ(CaptionOrigin(m), (PaintPoint{1 + 2 + 16, 6}));
  EXPECT_EQ(GlyphOrigin(m), (PaintPoint{2, 5}));
}

TEST(KtGrButtonPaint, DropDownMarkMovesWhenPressed) {
  std::vector<MarkPixel> up = DropDownMarkPixels(43, 25, false);
  ASSERT_EQ(up.size(), 12u);
  // Twelve pixels are drawn, starting with a Mark pixel at (35, 18) and ending with a Highlight
  // pixel at (38, 21).
  EXPECT_EQ(up[0], (MarkPixel{35, 18, MarkColour::Mark}));
  EXPECT_EQ(up.back(), (MarkPixel{38, 21, MarkColour::Highlight}));
  std::vector<MarkPixel> down = DropDownMarkPixels(43, 25, true);
  // Pressed, the mark moves one pixel right and one pixel down.
  EXPECT_EQ(down[0], (MarkPixel{36, 19, MarkColour::Mark}));
}

TEST(KtGrButtonPaint, FrameRules) {
  EXPECT_EQ(FrameFor(1, false, false, false, false), FrameKind::Raised);
  // A first argument of 0 gives no frame, whatever the other flags are.
  EXPECT_EQ(FrameFor(0, false, false, true, true), FrameKind::None);
  EXPECT_EQ(FrameFor(1, true, false, false, true), FrameKind::None);  // flat: not until hot
  EXPECT_EQ(FrameFor(1, true, true, false, false), FrameKind::Raised);
  EXPECT_EQ(FrameFor(1, true, false, true, false), FrameKind::Sunken);
  EXPECT_EQ(FrameFor(1, false, false, false, true), FrameKind::Sunken);
}

}  // namespace
}  // namespace controls

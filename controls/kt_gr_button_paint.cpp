/*
 * Pure arithmetic behind the button's painting: gradient colours, caption and glyph origins, the
 * drop-down triangle's pixels and the choice of frame. Each function takes plain numbers or a
 * ButtonMetrics and returns values that the window code draws, so none of them touches a device
 * context.
 */
#include "controls/kt_gr_button_paint.h"

#include <cmath>

namespace controls {

Rgb GradientColor(Rgb start, Rgb end, int i, int n) {
  if (n <= 0) return start;
  auto step = [i, n](int a, int b) {
    // Each channel is interpolated linearly and rounded. For example, with red going from 0 to
    // 255, i=1 and n=4 give 255*1/4 = 63.75, which rounds to 64. i == n yields exactly `end`.
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * i / n));
  };
  return {step(start.r, end.r), step(start.g, end.g), step(start.b, end.b)};
}

PaintPoint CaptionOrigin(const ButtonMetrics& m) {
  // A pressed button shifts its caption one pixel right and one pixel down.
  const int p = m.pressed ? 1 : 0;
  PaintPoint at;
  if (m.justification == jCenter) {
    at.x = p + (m.width - m.caption_width) / 2;
    at.y = p + (m.height - m.caption_height) / 2;
    // The centred caption is pushed past half the glyph plus the spacing. With width 100, caption
    // 40, glyph 16 and spacing 1, x is 30 + 8 + 1 = 39.
    if (m.glyph_pos == gpTop) at.y += m.glyph_height / 2 + m.spacing;
    else at.x += m.glyph_width / 2 + m.spacing;
  } else {
    at.x = p + m.spacing + 2 + (m.glyph_pos == gpCenter ? m.glyph_width : 0);
    at.y = p + (m.height - m.caption_height) / 2;
  }
  return at;
}

PaintPoint GlyphOrigin(const ButtonMetrics& m) {
  PaintPoint at;
  if (m.glyph_pos == gpCenter) {
    at.x = m.justification == jLeft
               ? m.spacing + 1
               : (m.width - m.glyph_width - m.caption_width - m.spacing) / 2;
    at.y = (m.height - m.glyph_height) / 2 + 1;
  } else {
    at.x = (m.width - m.glyph_width) / 2 + 1;
    at.y = (m.height - m.glyph_height - m.caption_height - m.spacing) / 2;
  }
  if (m.pressed) {
    ++at.x;
    ++at.y;
  }
  return at;
}

std::vector<MarkPixel> DropDownMarkPixels(int width, int height, bool pressed) {
  // The triangle has a row of 5 mark pixels, then a row of 3 mark pixels, then 1, with highlight
  // pixels along its right side. Pressed moves it one pixel right and one pixel down.
  const int x0 = pressed ? width - 7 : width - 8;
  const int y0 = pressed ? height - 6 : height - 7;
  std::vector<MarkPixel> pixels;
  for (int i = 0; i < 5; ++i) pixels.push_back({x0 + i, y0, MarkColour::Mark});
  for (int i = 1; i <= 3; ++i) pixels.push_back({x0 + i, y0 + 1, MarkColour::Mark});
  pixels.push_back({x0 + 4, y0 + 1, MarkColour::Highlight});
  pixels.push_back({x0 + 2, y0 + 2, MarkColour::Mark});
  pixels.push_back({x0 + 3, y0 + 2, MarkColour::Highlight});
  pixels.push_back({x0 + 3, y0 + 3, MarkColour::Highlight});
  return pixels;
}

FrameKind FrameFor(int bevel_width, bool flat, bool hot, bool pressed, bool down) {
  // No frame is drawn without a bevel, or on a flat button that is neither hot nor pressed.
  if (bevel_width <= 0 || (flat && !hot && !pressed)) return FrameKind::None;
  return (down || pressed) ? FrameKind::Sunken : FrameKind::Raised;
}

}  // namespace controls

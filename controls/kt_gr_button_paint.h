// How TKtGrButton paints itself, as arithmetic: the gradient's colours, where
// the caption, the glyph and the drop-down mark go, and which frame is drawn.
// The window side only carries these out on a bitmap.
#pragma once

#include <vector>

namespace controls {

enum TGlyphPos { gpCenter, gpTop };
enum TJustification { jCenter, jLeft };
enum TTextStyle { tsNormal, tsRaised, tsInset };

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Line `i` of a gradient of `n` steps (both ends included) from `start` to `end`.
Rgb GradientColor(Rgb start, Rgb end, int i, int n);

struct PaintPoint {
  int x = 0, y = 0;
  bool operator==(const PaintPoint&) const = default;
};

struct ButtonMetrics {
  int width = 25, height = 25;
  int caption_width = 0, caption_height = 0;
  int glyph_width = 0, glyph_height = 0;
  int spacing = 1;
  TGlyphPos glyph_pos = gpCenter;
  TJustification justification = jCenter;
  bool pressed = false;
};

// The top-left corner from which the caption is drawn.
PaintPoint CaptionOrigin(const ButtonMetrics& m);
// The top-left corner of the glyph.
PaintPoint GlyphOrigin(const ButtonMetrics& m);

enum class MarkColour { Mark, Highlight };
struct MarkPixel {
  int x = 0, y = 0;
  MarkColour colour = MarkColour::Mark;
  bool operator==(const MarkPixel&) const = default;
};
// The pixels of the drop-down triangle of a button of this size.
std::vector<MarkPixel> DropDownMarkPixels(int width, int height, bool pressed);

enum class FrameKind { None, Sunken, Raised };
FrameKind FrameFor(int bevel_width, bool flat, bool hot, bool pressed, bool down);

}  // namespace controls

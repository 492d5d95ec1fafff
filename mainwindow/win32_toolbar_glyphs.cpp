/*
 * Draws the toolbar's pictures and the folder button's bitmap with plain GDI shapes.
 * DrawToolbarGlyph works out the centre of the button's rectangle, picks the colour (grey text
 * colour when the button is disabled) and draws one shape per glyph around that centre. The
 * helpers Polygon and Arrow make their own brush and pen for each call and delete them before
 * returning, after restoring whatever the DC had selected. MakeFolderGlyph paints into a memory DC
 * and deselects the bitmap before deleting that DC, so the bitmap it returns can be selected
 * elsewhere.
 */
#include "mainwindow/win32_toolbar_glyphs.h"

namespace mainwindow {

namespace {

// Fills and outlines in the same colour, so the one-pixel pen edge does not show as a border.
void Polygon(HDC dc, const POINT* points, int count, COLORREF fill) {
  HBRUSH brush = ::CreateSolidBrush(fill);
  HPEN pen = ::CreatePen(PS_SOLID, 1, fill);
  HGDIOBJ old_brush = ::SelectObject(dc, brush);
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  ::Polygon(dc, points, count);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(brush);
  ::DeleteObject(pen);
}

// An arrow pointing down (or up) centred at (cx, cy), `bars` lines under it
// for the file commands.
void Arrow(HDC dc, int cx, int cy, bool down, bool bar, COLORREF c) {
  // d flips every vertical offset, so one set of coordinates draws both directions. For down, the
  // head runs from cy-2 to cy+5 and the stem from cy-8 to cy-1, above the head.
  int d = down ? 1 : -1;
  POINT head[3] = {{cx - 6, cy - 2 * d}, {cx + 6, cy - 2 * d}, {cx, cy + 5 * d}};
  Polygon(dc, head, 3, c);
  RECT stem{cx - 2, down ? cy - 8 : cy + 2, cx + 3, down ? cy - 1 : cy + 9};
  HBRUSH brush = ::CreateSolidBrush(c);
  ::FillRect(dc, &stem, brush);
  if (bar) {
    // The bar sits just past the tip: cy+7..cy+9 for a down arrow and cy-9..cy-7 for an up arrow.
    // It tells the file commands apart from the match commands.
    RECT line{cx - 7, down ? cy + 7 : cy - 9, cx + 8, down ? cy + 9 : cy - 7};
    ::FillRect(dc, &line, brush);
  }
  ::DeleteObject(brush);
}

}  // namespace

void DrawToolbarGlyph(HDC dc, const RECT& r, ToolbarGlyph glyph, bool enabled) {
  // Integer halves, so for an odd width the centre rounds toward the left and top.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
  auto colour = [&](COLORREF c) { return enabled ? c : grey; };
  switch (glyph) {
    case ToolbarGlyph::Find: {
      // The two-pixel pen draws the lens, and the null brush leaves the ellipse hollow.
      HPEN pen = ::CreatePen(PS_SOLID, 2, colour(RGB(0, 0, 128)));
      HGDIOBJ old = ::SelectObject(dc, pen);
      HGDIOBJ old_brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
      ::Ellipse(dc, cx - 7, cy - 7, cx + 3, cy + 3);
      ::MoveToEx(dc, cx + 2, cy + 2, nullptr);
      ::LineTo(dc, cx + 7, cy + 7);
      ::SelectObject(dc, old_brush);
      ::SelectObject(dc, old);
      ::DeleteObject(pen);
      break;
    }
    case ToolbarGlyph::NextFile: Arrow(dc, cx, cy, true, true, colour(RGB(0, 96, 0))); break;
    case ToolbarGlyph::NextMatch: Arrow(dc, cx, cy, true, false, colour(RGB(0, 0, 160))); break;
    case ToolbarGlyph::PrevMatch: Arrow(dc, cx, cy, false, false, colour(RGB(0, 0, 160))); break;
    case ToolbarGlyph::PrevFile: Arrow(dc, cx, cy, false, true, colour(RGB(0, 96, 0))); break;
    case ToolbarGlyph::Pause: {
      HBRUSH brush = ::CreateSolidBrush(colour(RGB(0, 0, 0)));
      RECT a{cx - 5, cy - 6, cx - 1, cy + 7}, b{cx + 2, cy - 6, cx + 6, cy + 7};
      ::FillRect(dc, &a, brush);
      ::FillRect(dc, &b, brush);
      ::DeleteObject(brush);
      break;
    }
    case ToolbarGlyph::Resume: {
      // The triangle is offset to the right of centre so its visual weight sits in the middle of
      // the button.
      POINT play[3] = {{cx - 4, cy - 7}, {cx - 4, cy + 7}, {cx + 6, cy}};
      Polygon(dc, play, 3, colour(RGB(0, 128, 0)));
      break;
    }
    case ToolbarGlyph::Stop: {
      HBRUSH brush = ::CreateSolidBrush(colour(RGB(192, 0, 0)));
      RECT square{cx - 6, cy - 6, cx + 7, cy + 7};
      ::FillRect(dc, &square, brush);
      ::DeleteObject(brush);
      break;
    }
  }
}

HBITMAP MakeFolderGlyph() {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen DC and not the memory DC. A memory DC starts
  // with a one-pixel monochrome bitmap, so a bitmap compatible with it would come out in two
  // colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  // Magenta fills every pixel the folder does not cover, including the bottom-left one that the
  // header names as the transparent colour.
  HBRUSH back = ::CreateSolidBrush(RGB(255, 0, 255));
  ::FillRect(dc, &all, back);
  ::DeleteObject(back);
  HBRUSH yellow = ::CreateSolidBrush(RGB(240, 200, 64));
  HPEN outline = ::CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
  HGDIOBJ old_brush = ::SelectObject(dc, yellow);
  HGDIOBJ old_pen = ::SelectObject(dc, outline);
  // The tab sits above the body: rows 3 to 5 across x 1 to 7, then the body rectangle from row 5
  // down.
  POINT tab[4] = {{1, 3}, {6, 3}, {7, 5}, {1, 5}};
  ::Polygon(dc, tab, 4);
  ::Rectangle(dc, 1, 5, 15, 14);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(yellow);
  ::DeleteObject(outline);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bitmap;
}

}  // namespace mainwindow

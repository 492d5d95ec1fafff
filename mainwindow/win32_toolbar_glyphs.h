// The pictures of the main window's toolbar buttons, drawn with lines and
// shapes so that they scale with nothing and need no bitmaps.
#pragma once

#include <windows.h>

namespace mainwindow {

enum class ToolbarGlyph { Find, NextFile, NextMatch, PrevMatch, PrevFile, Pause, Resume, Stop };

void DrawToolbarGlyph(HDC dc, const RECT& rect, ToolbarGlyph glyph, bool enabled);

// A 16 x 16 folder picture for the folder button; its bottom-left pixel is
// the transparent colour. The caller owns the bitmap.
HBITMAP MakeFolderGlyph();

}  // namespace mainwindow

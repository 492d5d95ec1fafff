// A vertical scroll bar over more rows than its 32-bit positions hold: the
// bar moves in steps of several rows when there are too many.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace win {

// Shows `top` of `count` rows with `page` rows in view on the window's bar;
// with `redraw` false the bar is drawn with the window's next frame paint.
void SetLongScrollBar(HWND hwnd, std::int64_t count, std::int64_t page, std::int64_t top,
                      bool redraw = true);

// The top row after a WM_VSCROLL code, kept within [0, count - page]; none
// for codes that move nothing.
std::optional<std::int64_t> LongScrollTarget(HWND hwnd, int code, std::int64_t count,
                                             std::int64_t page, std::int64_t top);

}  // namespace win

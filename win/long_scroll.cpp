/*
 * Maps 64-bit row positions onto the 32-bit scroll bar by dividing them by a step size. It maps
 * scroll codes back to a top row clamped to the rows that can be shown.
 */
#include "win/long_scroll.h"

#include <algorithm>
#include <climits>

namespace win {

namespace {

// Gives the rows per bar unit, which is 1 below INT_MAX / 2 rows. For example, 3,000,000,000 rows
// give 3,000,000,000 / 1,073,741,823 + 1 = 3.
std::int64_t RowsPerStep(std::int64_t rows) { return rows / (INT_MAX / 2) + 1; }

}  // namespace

void SetLongScrollBar(HWND hwnd, std::int64_t count, std::int64_t page, std::int64_t top, bool redraw) {
  const std::int64_t step = RowsPerStep(count);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = static_cast<int>((count - 1) / step);
  si.nPage = static_cast<UINT>(std::max<std::int64_t>(1, page / step));
  si.nPos = static_cast<int>(top / step);
  ::SetScrollInfo(hwnd, SB_VERT, &si, redraw ? TRUE : FALSE);
}

std::optional<std::int64_t> LongScrollTarget(HWND hwnd, int code, std::int64_t count,
                                             std::int64_t page, std::int64_t top) {
  switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = count; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(hwnd, SB_VERT, &si);
      // SIF_TRACKPOS gives the full 32-bit thumb position, which is scaled back to rows by the
      // same step.
      top = static_cast<std::int64_t>(si.nTrackPos) * RowsPerStep(count);
      break;
    }
    default: return std::nullopt;
  }
  // With count 1000 and page 40, a page down from 990 gives 1030, clamped to 960; SB_BOTTOM lands
  // there too. When page is at least count, the top is 0.
  return std::clamp<std::int64_t>(top, 0, std::max<std::int64_t>(0, count - page));
}

}  // namespace win

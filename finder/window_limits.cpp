/*
 * Takes the largest of three widths (the query panel's fixed controls, Edit2 at its least width
 * with Browse, the bottom buttons) and adds up four heights.
 */
#include "finder/window_limits.h"

#include <algorithm>

namespace finder {

ClientSize MinimumClientSize(const WindowExtents& e) {
  ClientSize size;
  size.width = std::max({e.top_controls_right + kEdgeMargin,
                         e.folder_edit_left + e.folder_edit_min + e.browse_width + kBrowseRightMargin,
                         e.extract_right + kButtonGap + e.buttons_width});
  size.height = e.top_height + e.list_min_height + e.bottom_height + e.status_height;
  return size;
}

}  // namespace finder

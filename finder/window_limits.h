// The smallest client area of Varnel's window at which every control stays
// whole: the query panel's labels, boxes and buttons side by side, the
// buttons of the bottom panel apart, and room for the list's header and a
// few rows. The form measures its controls and passes them in.
#pragma once

namespace finder {

struct WindowExtents {
  int top_controls_right = 0;  // rightmost edge of the query panel's fixed controls
  int folder_edit_left = 0;    // Edit2's left (its width follows the window)
  int folder_edit_min = 0;     // the least width Edit2 keeps
  int browse_width = 0;        // Button4, right of Edit2
  int extract_right = 0;       // right edge of Button5 in the bottom panel
  int buttons_width = 0;       // Panel4, right-aligned in the bottom panel
  int top_height = 0;          // Panel3
  int bottom_height = 0;       // Panel2
  int status_height = 0;       // StatusBar1
  int list_min_height = 0;     // the list's header and a few rows
};

struct ClientSize {
  int width = 0;
  int height = 0;
};

// Margins of the window's design: FormResize leaves 12 pixels right of
// "Обзор"; a label ends 8 pixels before the edge; 8 pixels keep "Извлечь..."
// apart from "Поиск".
constexpr int kBrowseRightMargin = 12;
constexpr int kEdgeMargin = 8;
constexpr int kButtonGap = 8;

ClientSize MinimumClientSize(const WindowExtents& e);

}  // namespace finder

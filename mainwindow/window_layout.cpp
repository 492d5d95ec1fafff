/*
 * Pure layout arithmetic for the main window, with no window handles involved. StatusBarHint and
 * the counter positions both walk the same kPanelWidths table, so hints and centred counter text
 * agree on where each panel starts. The other functions clamp stored window bounds to the visible
 * area, keep the splitter's left pane from squeezing the viewer, size the folder column, and build
 * the caption from the ticked folders.
 */
#include "mainwindow/window_layout.h"

#include <algorithm>
#include <cstdint>

namespace mainwindow {

std::string StatusBarHint(int x, const std::array<std::string, 8>& panel_hints,
                          const std::string& panel8_text, const std::string& previous) {
  // b accumulates the right edge of each panel. With widths 50 and 80, x=60 gives left 50 and b
  // 130, which is panel 1's hint. An x that lands exactly on an inner edge such as 50 matches no
  // panel, and the last test returns previous.
  int b = 0;
  for (int k = 0; k < 8; ++k) {
    int left = b;
    b += kPanelWidths[static_cast<std::size_t>(k)];
    if (k == 0 ? x < b : (x > left && x < b)) return panel_hints[static_cast<std::size_t>(k)];
  }
  // Past the eighth panel's right edge the text of the panel that follows is returned instead.
  if (x > b) return panel8_text;
  return previous;
}

int ClampFormWidth(int width) { return std::max(width, kMinFormWidth); }

namespace {

// The extent clamped between the least one and the visible one; the start
// moved so that [start, start + extent) lies in [from, from + room) where
// it can.
void FitSpan(int& start, int& extent, int least, int from, int room) {
  // When room is smaller than least, the least extent wins and last collapses to from. The window
  // then starts at the visible edge and overhangs on the far side.
  const std::int64_t most = std::max<std::int64_t>(room, least);
  const std::int64_t e = std::clamp<std::int64_t>(extent, least, most);
  // Worked example: from 0, room 1000, extent 400, start 700 gives last 600, so start becomes 600
  // and the span ends at 1000. A start of -50 becomes 0.
  const std::int64_t last = std::max<std::int64_t>(from, static_cast<std::int64_t>(from) + room - e);
  start = static_cast<int>(std::clamp<std::int64_t>(start, from, last));
  extent = static_cast<int>(e);
}

}  // namespace

WindowRect VisibleWindowBounds(const WindowRect& stored, const WindowRect& visible) {
  WindowRect r = stored;
  FitSpan(r.left, r.width, kMinFormWidth, visible.left, visible.width);
  FitSpan(r.top, r.height, kMinFormHeight, visible.top, visible.height);
  return r;
}

int LeftPaneWidthAfterResize(int pane_width, int client_width, int splitter_width) {
  // Done in 64 bits so that a very negative client width cannot overflow. A room below 1 still
  // leaves the pane one pixel wide.
  const std::int64_t room =
      static_cast<std::int64_t>(client_width) - splitter_width - kMinViewerWidth;
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(pane_width, room)));
}

int StartLeftPaneWidth(int setting) { return std::max(setting, 20); }

int FolderColumnWidth(int list_width, const std::array<int, 5>& w) {
  // The column at index 3 takes what the other four leave, less 4 pixels. It becomes 0, never
  // negative, when the list is too narrow.
  return std::max(0, list_width - (w[0] + w[1] + w[2] + w[4]) - 4);
}

int CounterCentre(int panel) {
  int sum = 0;
  for (int k = 0; k < panel; ++k) sum += kPanelWidths[static_cast<std::size_t>(k)];
  // Sum of the earlier panels' widths plus half of this one's, plus 1. With widths 50 and 80,
  // panel 1 centres at 50+40+1=91. panel must be a valid index into kPanelWidths.
  return sum + kPanelWidths[static_cast<std::size_t>(panel)] / 2 + 1;
}

int CounterTextX(int panel, int text_width) { return CounterCentre(panel) - text_width / 2; }

int CounterTextY(int bar_height, int text_height) { return (bar_height - text_height) / 2 + 1; }

std::string WindowCaption(const std::vector<std::pair<bool, std::string>>& folders,
                          const std::string& masks, const std::string& no_folders) {
  // Unticked folders are skipped. With A ticked, B unticked, C ticked and masks "*.txt", the
  // result is "A; C  (*.txt)".
  std::string caption;
  for (const auto& [ticked, path] : folders) {
    if (!ticked) continue;
    if (!caption.empty()) caption += "; ";
    caption += path;
  }
  // With no folder ticked, the masks are left out and only the no_folders text shows.
  if (caption.empty()) return no_folders;
  return caption + "  (" + masks + ")";
}

}  // namespace mainwindow

// The main window's layout arithmetic: status panels and their hints, the
// resize rules, the splitter's column rule, the counters' place and the
// window caption.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/search_host.h"

namespace mainwindow {

// The panels by name (engine::StatusPanel: the search writes most of them,
// so the names live with its host interface) and their widths in that order.
using engine::StatusPanel;
inline constexpr int kStatusPanels = engine::kStatusPanelCount;
inline constexpr std::array<int, kStatusPanels> kPanelWidths = {60, 60, 75, 60, 60,
                                                                60, 60, 60, 60};
inline constexpr int kMinFormWidth = 380;
inline constexpr int kDesignWidth = 554, kDesignHeight = 391;
// The size of a first start (no settings yet): wider than the design size so
// that the status bar shows its last panel, the run's end message, whole.
inline constexpr int kStartWidth = 680, kStartHeight = 440;

// The hint for mouse position `x` over the status bar: the hint of the panel
// under it, the text of panel 8 past panel 7; `previous` at an exact
// boundary between panels.
std::string StatusBarHint(int x, const std::array<std::string, 8>& panel_hints,
                          const std::string& panel8_text, const std::string& previous);

// The window never gets narrower than 380 pixels.
int ClampFormWidth(int width);

// The least height the settings may give the window (its caption, the query
// panel and a few rows of the list).
inline constexpr int kMinFormHeight = 200;
struct WindowRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};
// The bounds the settings file gives, put inside `visible` (the desktop the
// monitors make): the size between the least one and the visible one, then
// the position moved so that the whole window is on it. Any integers, the
// extremes included.
WindowRect VisibleWindowBounds(const WindowRect& stored, const WindowRect& visible);
// The least width the viewer pane keeps when the window narrows (its path
// label and a few words of the file stay in sight).
inline constexpr int kMinViewerWidth = 100;
// The left pane after a resize of the window: no wider than what the
// window's client area (`client_width`) leaves beside the splitter
// (`splitter_width`) and the viewer's least width, and never below 1.
int LeftPaneWidthAfterResize(int pane_width, int client_width, int splitter_width);
// The left pane at start from the "Width" setting.
int StartLeftPaneWidth(int setting);
// The folder column (3) after the splitter moved: what columns 0, 1, 2 and 4
// leave of the list, never negative.
int FolderColumnWidth(int list_width, const std::array<int, 5>& column_widths);

// Where a counter's text goes on panel 5 or 6: the panel's centre (the
// widths of the panels before it, half its own, plus one) less half the
// text's width; and the baseline from the bar's and the text's heights.
int CounterCentre(int panel);
int CounterTextX(int panel, int text_width);
int CounterTextY(int bar_height, int text_height);

// The caption: the ticked folders joined by "; ", two blanks and the file
// masks in parentheses; `no_folders` when none is ticked.
std::string WindowCaption(const std::vector<std::pair<bool, std::string>>& folders,
                          const std::string& masks, const std::string& no_folders);

}  // namespace mainwindow

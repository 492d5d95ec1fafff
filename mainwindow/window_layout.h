// The main window's layout arithmetic: status panels and their hints, the
// resize rules, the splitter's column rule, the counters' place and the
// window caption.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace mainwindow {

inline constexpr int kStatusPanels = 9;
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
// The left pane after a resize of the window to `form_width`.
int LeftPaneWidthAfterResize(int pane_width, int form_width);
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

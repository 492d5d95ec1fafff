// The main window's layout rules: status bar hints, resizing, the splitter's
// folder column, the counters' place and the caption.
#include <gtest/gtest.h>

#include "mainwindow/window_layout.h"

namespace mainwindow {
namespace {

const std::array<std::string, 8> kHints = {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7"};

TEST(StatusBarHint, PanelUnderTheMouseAndBoundariesKeepThePrevious) {
  // Panel edges: 60, 120, 195, 255, 315, 375, 435, 495.
  struct Case {
    int x;
    const char* expected;
  } cases[] = {{0, "h0"},   {59, "h0"},  {60, "prev"}, {61, "h1"},  {119, "h1"},
               {150, "h2"}, {195, "prev"}, {200, "h3"}, {300, "h4"}, {320, "h5"},
               {400, "h6"}, {494, "h7"}, {495, "prev"}, {496, "status"}, {2000, "status"}};
  for (const Case& c : cases)
    EXPECT_EQ(StatusBarHint(c.x, kHints, "status", "prev"), c.expected) << c.x;
}

TEST(WindowResize, WidthFloorLeftPaneAndFolderColumn) {
  EXPECT_EQ(ClampFormWidth(200), 380);
  EXPECT_EQ(ClampFormWidth(381), 381);
  EXPECT_EQ(StartLeftPaneWidth(5), 20);
  EXPECT_EQ(StartLeftPaneWidth(184), 184);
  EXPECT_EQ(FolderColumnWidth(500, {100, 75, 75, 75, 75}), 171);
  EXPECT_EQ(FolderColumnWidth(100, {100, 75, 75, 75, 75}), 0);
}

// Narrowing the window narrows a wide left pane so that the splitter and the
// viewer's least width still fit beside it; a narrow pane stays as it is.
TEST(WindowResize, LeftPaneLeavesTheViewerItsLeastWidth) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case {
    const char* what;
    int pane, client, splitter, expected;
  } cases[] = {
      {"the least window (client 372) with a wide pane", 500, 372, 9, 372 - 9 - kMinViewerWidth},
      {"a pane that fits stays", 100, 372, 9, 100},
      {"a pane exactly at the limit stays", 263, 372, 9, 263},
      {"a wider window", 880, 892, 9, 892 - 9 - kMinViewerWidth},
      {"no room at all keeps a pane of 1", 300, 50, 9, 1},
      {"extremes", kMax, kMin, kMax, 1},
      {"extremes the other way", kMax, kMax, 0, kMax - kMinViewerWidth},
  };
  for (const Case& c : cases) {
    const int pane = LeftPaneWidthAfterResize(c.pane, c.client, c.splitter);
    EXPECT_EQ(pane, c.expected) << c.what;
    if (c.client >= 1 + c.splitter + kMinViewerWidth && c.client < 100000) {
      EXPECT_GE(c.client - c.splitter - pane, kMinViewerWidth) << c.what;
    }
  }
}

// Whatever the settings file holds, the whole window lands on the desktop
// (here one 1280x1024 screen, and two side by side with the second at the
// left of the first, from x -1920).
TEST(WindowBounds, SettingsAreBroughtOntoTheVisibleScreen) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  const WindowRect screen{0, 0, 1280, 1024}, two{-1920, 0, 3200, 1080};
  struct Case {
    const char* what;
    WindowRect stored, visible, expected;
  } cases[] = {
      {"sane bounds stay", {100, 50, 554, 391}, screen, {100, 50, 554, 391}},
      {"left far off", {kMax, 10, 554, 391}, screen, {1280 - 554, 10, 554, 391}},
      {"top far off", {10, kMin, 554, 391}, screen, {10, 0, 554, 391}},
      {"height far off", {10, 10, 554, kMin}, screen, {10, 10, 554, kMinFormHeight}},
      {"width larger than the screen", {-50, 0, kMax, 391}, screen, {0, 0, 1280, 391}},
      {"every value extreme", {kMin, kMax, kMin, kMax}, screen, {0, 0, kMinFormWidth, 1024}},
      {"half off the right edge", {1000, 800, 554, 391}, screen, {1280 - 554, 1024 - 391, 554, 391}},
      {"on the second screen", {-1500, 100, 554, 391}, two, {-1500, 100, 554, 391}},
      {"left of the second screen", {-5000, 100, 554, 391}, two, {-1920, 100, 554, 391}},
      {"a screen smaller than the least window", {50, 50, 554, 391}, {0, 0, 320, 150},
       {0, 0, kMinFormWidth, kMinFormHeight}},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleWindowBounds(c.stored, c.visible), c.expected) << c.what;
}

TEST(StatusCounters, CentredOnTheirPanels) {
  EXPECT_EQ(CounterCentre(5), 60 + 60 + 75 + 60 + 60 + 30 + 1);
  EXPECT_EQ(CounterCentre(6), 60 + 60 + 75 + 60 + 60 + 60 + 30 + 1);
  EXPECT_EQ(CounterTextX(5, 20), CounterCentre(5) - 10);
  EXPECT_EQ(CounterTextY(19, 13), 4);
}

TEST(WindowCaption, TickedFoldersWithMasksOrTheNoFoldersText) {
  EXPECT_EQ(WindowCaption({{true, "C:\\A"}, {false, "D:\\Old"}, {true, "E:\\B"}}, "*.txt", "none"),
            "C:\\A; E:\\B  (*.txt)");
  EXPECT_EQ(WindowCaption({{false, "D:\\Old"}}, "*.*", "none"), "none");
  EXPECT_EQ(WindowCaption({}, "*.*", "none"), "none");
}

}  // namespace
}  // namespace mainwindow

// The smallest client area of the window: the widest of its three rows of
// controls, the heights of its panels and the list's least height.
#include <gtest/gtest.h>

#include "finder/window_limits.h"

namespace {

finder::WindowExtents DesignExtents() {
  finder::WindowExtents e;
  e.top_controls_right = 400;  // the mask hint label at 234 with its text
  e.folder_edit_left = 112;
  e.folder_edit_min = 114;
  e.browse_width = 56;
  e.extract_right = 84;
  e.buttons_width = 244;
  e.top_height = 97;
  e.bottom_height = 41;
  e.status_height = 19;
  e.list_min_height = 70;
  return e;
}

TEST(WindowLimits, TheWidestRowOfControlsAndThePanelsSetTheMinimum) {
  finder::WindowExtents e = DesignExtents();
  EXPECT_EQ(finder::MinimumClientSize(e).width, 400 + 8);  // the label and its margin
  EXPECT_EQ(finder::MinimumClientSize(e).height, 97 + 70 + 41 + 19);
  // The folder box and "Обзор" with the margin FormResize keeps.
  e.folder_edit_min = 300;
  EXPECT_EQ(finder::MinimumClientSize(e).width, 112 + 300 + 56 + 12);
  // "Извлечь..." apart from the buttons on the right.
  e = DesignExtents();
  e.buttons_width = 400;
  EXPECT_EQ(finder::MinimumClientSize(e).width, 84 + 8 + 400);
}

}  // namespace

// The screen cursor of the whole program (arrow, arrow with hourglass, hourglass).
#pragma once

namespace win {

enum class Cursor { Default, AppStart, HourGlass };

class Screen {
 public:
  static void SetCursor(Cursor cursor);
  static Cursor GetCursor();
  // Puts the program cursor up when one other than the default is set; true
  // when it did (the window then skips its own cursor).
  static bool ApplyCursor();
};

}  // namespace win

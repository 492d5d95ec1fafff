// The screen cursor of the whole program (arrow, arrow with hourglass, hourglass).
#pragma once

namespace win {

enum class Cursor { Default, AppStart, HourGlass, Custom };

class Screen {
 public:
  static void SetCursor(Cursor cursor);
  // A cursor of the program's own (from its resources); null: the default.
  static void SetCustomCursor(void* cursor_handle);
  static Cursor GetCursor();
  // The program's own cursor shown while GetCursor() is Custom.
  static void* CustomCursor();
  // Puts the program cursor up when one other than the default is set; true
  // when it did (the window then skips its own cursor).
  static bool ApplyCursor();
};

}  // namespace win

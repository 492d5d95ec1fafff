/*
 * Keeps the program-wide cursor choice and custom cursor handle in file-level state; SetCursor and
 * SetCustomCursor store them and apply them at once, and ApplyCursor can be called again to
 * reassert the choice.
 */
#include "win/screen.h"

#include <windows.h>

namespace win {

namespace {
Cursor g_cursor = Cursor::Default;
HCURSOR g_custom = nullptr;
}

bool Screen::ApplyCursor() {
  LPCSTR id = nullptr;
  switch (g_cursor) {
    // Returns false so the caller shows its own cursor; SetCursor then falls back to the arrow.
    case Cursor::Default: return false;
    case Cursor::AppStart: id = reinterpret_cast<LPCSTR>(IDC_APPSTARTING); break;
    case Cursor::HourGlass: id = reinterpret_cast<LPCSTR>(IDC_WAIT); break;
    case Cursor::Custom:
      ::SetCursor(g_custom);
      return true;
  }
  ::SetCursor(::LoadCursorA(nullptr, id));
  return true;
}

void Screen::SetCursor(Cursor cursor) {
  g_cursor = cursor;
  if (!ApplyCursor()) ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

void Screen::SetCustomCursor(void* cursor_handle) {
  g_custom = static_cast<HCURSOR>(cursor_handle);
  SetCursor(g_custom ? Cursor::Custom : Cursor::Default);
}

Cursor Screen::GetCursor() { return g_cursor; }

void* Screen::CustomCursor() { return g_custom; }

}  // namespace win

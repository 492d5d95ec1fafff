#include "win/screen.h"

#include <windows.h>

namespace win {

namespace {
Cursor g_cursor = Cursor::Default;
}

bool Screen::ApplyCursor() {
  LPCSTR id = nullptr;
  switch (g_cursor) {
    case Cursor::Default: return false;
    case Cursor::AppStart: id = reinterpret_cast<LPCSTR>(IDC_APPSTARTING); break;
    case Cursor::HourGlass: id = reinterpret_cast<LPCSTR>(IDC_WAIT); break;
  }
  ::SetCursor(::LoadCursorA(nullptr, id));
  return true;
}

void Screen::SetCursor(Cursor cursor) {
  g_cursor = cursor;
  if (!ApplyCursor()) ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

Cursor Screen::GetCursor() { return g_cursor; }

}  // namespace win

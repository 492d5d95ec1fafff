// The platform's colour and font dialogs. Tests answer them through hooks.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

struct FontChoice {
  std::string Name;
  int Size = 10;      // points
  int Charset = 204;
  int Style = 0;      // 1 bold, 2 italic, 4 underline, 8 strike-out
  COLORREF Color = 0;
};

// Gets the current colour, returns true with the chosen one in `color`.
using ColorDialogHook = std::function<bool(COLORREF& color)>;
void SetColorDialogHook(ColorDialogHook hook);
bool ChooseColorDialog(HWND owner, COLORREF& color);

using FontDialogHook = std::function<bool(FontChoice& font)>;
void SetFontDialogHook(FontDialogHook hook);
bool ChooseFontDialog(HWND owner, FontChoice& font);

// A stored colour value: system colours have the top bit set and name a
// system colour index in the low byte.
inline COLORREF RgbOfStoredColor(long long value) {
  if (value < 0) return ::GetSysColor(static_cast<int>(value & 0xFF));
  return static_cast<COLORREF>(value & 0xFFFFFF);
}

// A font of the choice (the caller deletes it).
HFONT MakeFont(const FontChoice& font);

}  // namespace win

/*
 * Shows the platform's colour and font dialogs, or passes the value to a test hook instead when
 * one is set. Each dialog function takes the current value by reference and writes the chosen one
 * back only when the user confirms, returning false otherwise. A FontChoice is turned into a
 * LOGFONTA both for the font dialog and for MakeFont, and the dialog's answer is read back from
 * that same structure.
 */
#include "win/choose_dialogs.h"

#include <commdlg.h>

#include <cstring>

namespace win {

namespace {
ColorDialogHook g_color_hook;
FontDialogHook g_font_hook;

// A screen that reports no vertical pixels per inch falls back to 96.
int PixelsPerInch() {
  HDC screen = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

LOGFONTA LogFontOf(const FontChoice& f) {
  LOGFONTA lf{};
  // A negative height asks for the character height rather than the cell height; for example 10
  // points at 96 dpi gives -MulDiv(10, 96, 72) = -13.
  lf.lfHeight = -::MulDiv(f.Size, PixelsPerInch(), 72);
  lf.lfWeight = (f.Style & 1) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (f.Style & 2) != 0;
  lf.lfUnderline = (f.Style & 4) != 0;
  lf.lfStrikeOut = (f.Style & 8) != 0;
  lf.lfCharSet = static_cast<BYTE>(f.Charset);
  // At most LF_FACESIZE - 1 characters are copied, and lf was zeroed, so the face name always
  // keeps its terminator.
  std::strncpy(lf.lfFaceName, f.Name.c_str(), LF_FACESIZE - 1);
  return lf;
}

}  // namespace

void SetColorDialogHook(ColorDialogHook hook) { g_color_hook = std::move(hook); }
void SetFontDialogHook(FontDialogHook hook) { g_font_hook = std::move(hook); }

bool ChooseColorDialog(HWND owner, COLORREF& color) {
  if (g_color_hook) return g_color_hook(color);
  // Static, so the custom colours the user defines stay for later calls in the same process.
  static COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = color;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  if (!::ChooseColorA(&cc)) return false;
  color = cc.rgbResult;
  return true;
}

bool ChooseFontDialog(HWND owner, FontChoice& font) {
  if (g_font_hook) return g_font_hook(font);
  LOGFONTA lf = LogFontOf(font);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.rgbColors = font.Color;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  if (!::ChooseFontA(&cf)) return false;
  font.Name = lf.lfFaceName;
  // iPointSize is in tenths of a point and is rounded to the nearest point: 105 gives 11, 104
  // gives 10; zero keeps the old size.
  font.Size = cf.iPointSize > 0 ? (cf.iPointSize + 5) / 10 : font.Size;
  font.Charset = lf.lfCharSet;
  // Any weight at or above bold counts as bold, so semibold faces below FW_BOLD come back as not
  // bold.
  font.Style = (lf.lfWeight >= FW_BOLD ? 1 : 0) | (lf.lfItalic ? 2 : 0) | (lf.lfUnderline ? 4 : 0) |
               (lf.lfStrikeOut ? 8 : 0);
  font.Color = cf.rgbColors;
  return true;
}

HFONT MakeFont(const FontChoice& font) {
  LOGFONTA lf = LogFontOf(font);
  return ::CreateFontIndirectA(&lf);
}

}  // namespace win

/*
 * Builds the borderless about box: a grey frame, a painted picture with the program name, a bold
 * version label and one button that ends the dialog with IDOK for both Enter and Esc. The four
 * static surfaces are subclassed with DragProc, so a left press on any of them starts moving the
 * window. The destructor removes those subclasses with the same id and frees the label font.
 */
#include "dialogs/win32_lorvex_about.h"

#include <commctrl.h>

#include "dialogs/dialog_texts.h"

namespace dialogs {

TLorvexAbout::TLorvexAbout() {
  SetFont("MS Sans Serif", 11);
  SetBorder(win::DialogBorder::None);
  // A grey frame two pixels wide around a client area of 320 x 187.
  SetFormSize(320 + 4, 187 + 4);
  Panel1.SetBounds(2, 2, 320, 187);
  Panel1.SetBevel(win::PanelBevel::Lowered);
  Panel2.SetBounds(12, 12, 297, 90);
  Panel2.SetBevel(win::PanelBevel::Lowered);
  Image1.OnPaint = [this](HDC dc, const RECT& r) { DrawPicture(dc, r); };
  // A negative height asks for a 13-pixel character height; the font lives in label_font_ for as
  // long as the label uses it and is deleted in the destructor.
  label_font_ = ::CreateFontA(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  ::SendMessageA(Label8.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(label_font_), TRUE);
  Button1.OnClick = [this] { Button1Click(); };
  SetDefaultButton(&Button1);
  SetCancelButton(&Button1);
  // The subclass id 1 here must match the one given to RemoveWindowSubclass.
  for (HWND h : {Panel1.Handle(), Panel2.Handle(), Image1.Handle(), Label8.Handle()}) {
    // Statics let clicks through unless they ask for them.
    ::SetWindowLongPtrA(h, GWL_STYLE, ::GetWindowLongPtrA(h, GWL_STYLE) | SS_NOTIFY);
    ::SetWindowSubclass(h, DragProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  OnShow = [this] { FormShow(); };
}

TLorvexAbout::~TLorvexAbout() {
  for (HWND h : {Panel1.Handle(), Panel2.Handle(), Image1.Handle(), Label8.Handle()})
    ::RemoveWindowSubclass(h, DragProc, 1);
  if (label_font_) ::DeleteObject(label_font_);
}

void TLorvexAbout::FormShow() {
  // Right-aligned in its 273-pixel box.
  Label8.SetCaption(DlgTexts().version);
  // For example, a label 73 pixels wide gets left 208, so its right edge sits at 281.
  Label8.SetLeft(8 + 273 - Label8.Width());
}

void TLorvexAbout::Button1Click() { EndModal(IDOK); }

void TLorvexAbout::Panel1MouseDown() {
  ::ReleaseCapture();
  ::SendMessageA(Handle(), WM_SYSCOMMAND, 0xF012, 0);
}

LRESULT CALLBACK TLorvexAbout::DragProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR data) {
  if (msg == WM_LBUTTONDOWN) {
    reinterpret_cast<TLorvexAbout*>(data)->Panel1MouseDown();
    return 0;
  }
  // Claims the hit, so the press reaches this control and its WM_LBUTTONDOWN branch.
  if (msg == WM_NCHITTEST) return HTCLIENT;
  if (msg == WM_CTLCOLORSTATIC) {
    // The version in bold purple.
    ::SetTextColor(reinterpret_cast<HDC>(wparam), RGB(128, 0, 128));
    ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
    // The button-face brush paints the control's background in the form's colour.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
  }
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

void TLorvexAbout::DrawPicture(HDC dc, const RECT& area) {
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
  HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), "MAINICON");
  // Falls back to the stock application icon when the executable holds no MAINICON; icons from
  // LoadIcon are shared and are not destroyed here.
  if (!icon) icon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  ::DrawIconEx(dc, area.left + 6, area.top + 5, icon, 42, 42, 0, nullptr, DI_NORMAL);
  // Made on every paint and deleted only after the old font is selected back, since a font still
  // selected into a DC must not be deleted.
  HFONT big = ::CreateFontA(-40, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  HGDIOBJ old = ::SelectObject(dc, big);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 128));
  // The name is centred in the part of the area to the right of the first 60 pixels, which the
  // icon occupies.
  RECT text{area.left + 60, area.top, area.right, area.bottom};
  ::DrawTextA(dc, "Lorvex", 6, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::DeleteObject(big);
}

}  // namespace dialogs

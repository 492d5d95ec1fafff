/*
 * A status bar whose panels are kept in panels_ (width, alignment, text, path flag) and pushed to
 * the control. AddPanel rebuilds the parts from the widths. Each text change goes through
 * ShowPanel, which converts the text and adds tabs for alignment. A subclass reports mouse moves,
 * and the first SetHint creates a tooltip for the bar. Panels must be added before their text is
 * set, since out-of-range indexes are ignored.
 */
#include "win/status_bar.h"

#include <commctrl.h>
#include <windowsx.h>

#include "os/win32_long_path.h"
#include "win/tool_tip.h"
#include "win/wide_text.h"

namespace win {

StatusBar::StatusBar(Container* parent) : Control(parent) {
  CreateHandle(STATUSCLASSNAMEA, "", WS_VISIBLE | SBARS_SIZEGRIP);
  TakeBoundsFromWindow();
  SetAlign(Align::Bottom);
  ::SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// The subclass is removed while this object still exists, so messages the window gets later no
// longer reach SubclassProc with this pointer.
StatusBar::~StatusBar() { ::RemoveWindowSubclass(Handle(), SubclassProc, 1); }

void StatusBar::SetHint(const std::string& hint, bool show_now) {
  if (!tip_) {
    // The first hint creates the tooltip, owned by the bar's parent window, and registers the bar
    // as its tool; later hints only change the text.
    tip_ = std::make_unique<ToolTip>(::GetParent(Handle()));
    tip_->AddToolWide(Handle(), os::PathToWide(hint));
  } else {
    tip_->SetTextWide(Handle(), os::PathToWide(hint));
  }
  if (show_now) tip_->PopUp();
}

std::string StatusBar::Hint() const {
  // Empty until SetHint has run.
  return tip_ ? os::PathFromWide(tip_->TextWide(Handle())) : std::string();
}

SIZE StatusBar::TextExtent(const std::string& text) const {
  SIZE size{0, 0};
  HDC dc = ::GetDC(Handle());
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  return size;
}

void StatusBar::PaintText(int x, int y, const std::string& text) {
  HDC dc = ::GetDC(Handle());
  if (!dc) return;
  // Drawn through GetDC outside WM_PAINT. OPAQUE fills the text box with the face colour, so
  // earlier text beneath it is covered.
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::SetBkMode(dc, OPAQUE);
  ::TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
}

LRESULT CALLBACK StatusBar::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR data) {
  if (msg == WM_MOUSEMOVE) {
    auto* self = reinterpret_cast<StatusBar*>(data);
    if (self->OnMouseMove) self->OnMouseMove(GET_X_LPARAM(lparam));
  }
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

void StatusBar::AddPanel(int width, TextAlign align) {
  panels_.push_back({width, align, {}, false});
  ApplyParts();
}

void StatusBar::ApplyParts() {
  std::vector<int> edges;
  int right = 0;
  for (size_t i = 0; i < panels_.size(); ++i) {
    right += panels_[i].width;
    // Widths 100, 150 and 80 give edges 100, 250 and -1; -1 makes the last part run to the right
    // edge.
    edges.push_back(i + 1 == panels_.size() ? -1 : right);
  }
  ::SendMessageA(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  // Every text is sent again after the parts change.
  for (size_t i = 0; i < panels_.size(); ++i) ShowPanel(static_cast<int>(i));
}

std::string StatusBar::PanelText(int index) const {
  if (index < 0 || index >= PanelCount()) return {};
  return panels_[index].text;
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].text = text;
  panels_[index].is_path = false;
  ShowPanel(index);
}

void StatusBar::SetPanelPath(int index, const std::string& path) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].text = path;
  panels_[index].is_path = true;
  ShowPanel(index);
}

bool StatusBar::PanelIsPath(int index) const {
  return index >= 0 && index < PanelCount() && panels_[index].is_path;
}

void StatusBar::ShowPanel(int index) {
  const PanelInfo& panel = panels_[index];
  std::wstring text = panel.is_path ? os::PathToWide(panel.text) : TextToWide(panel.text);
  // The control centres text after one tab and right-aligns it after two.
  std::wstring shown = panel.align == TextAlign::Center  ? L"\t" + text
                       : panel.align == TextAlign::Right ? L"\t\t" + text
                                                         : text;
  ::SendMessageW(Handle(), SB_SETTEXTW, index, reinterpret_cast<LPARAM>(shown.c_str()));
}

// UpdateWindow paints only if part of the bar is already invalid.
void StatusBar::Update() { ::UpdateWindow(Handle()); }

}  // namespace win

#include "win/status_bar.h"

#include <commctrl.h>

namespace win {

StatusBar::StatusBar(Container* parent) : Control(parent) {
  CreateHandle(STATUSCLASSNAMEA, "", WS_VISIBLE | SBARS_SIZEGRIP);
  TakeBoundsFromWindow();
  SetAlign(Align::Bottom);
}

void StatusBar::AddPanel(int width, TextAlign align) {
  panels_.push_back({width, align, {}});
  ApplyParts();
}

void StatusBar::ApplyParts() {
  std::vector<int> edges;
  int right = 0;
  for (size_t i = 0; i < panels_.size(); ++i) {
    right += panels_[i].width;
    edges.push_back(i + 1 == panels_.size() ? -1 : right);
  }
  ::SendMessageA(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (size_t i = 0; i < panels_.size(); ++i) SetPanelText(static_cast<int>(i), panels_[i].text);
}

std::string StatusBar::PanelText(int index) const {
  if (index < 0 || index >= PanelCount()) return {};
  return panels_[index].text;
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].text = text;
  // The control centres text after one tab and right-aligns it after two.
  std::string shown = panels_[index].align == TextAlign::Center  ? "\t" + text
                      : panels_[index].align == TextAlign::Right ? "\t\t" + text
                                                                 : text;
  ::SendMessageA(Handle(), SB_SETTEXTA, index, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::Update() { ::UpdateWindow(Handle()); }

}  // namespace win

// The status bar at the bottom of a form, with panels of fixed widths; the
// last panel reaches to the right edge.
#pragma once

#include <string>
#include <vector>

#include "win/control.h"
#include "win/list_view.h"

namespace win {

class StatusBar : public Control {
 public:
  explicit StatusBar(Container* parent);
  void AddPanel(int width, TextAlign align);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);
  // Repaints at once, without waiting for the message loop.
  void Update();

 private:
  struct PanelInfo {
    int width;
    TextAlign align;
    std::string text;
  };
  void ApplyParts();
  std::vector<PanelInfo> panels_;
};

}  // namespace win

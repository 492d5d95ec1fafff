// The status bar at the bottom of a form, with panels of fixed widths; the
// last panel reaches to the right edge.
#pragma once

#include <functional>
#include <memory>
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
  // A panel's text: Windows-1251 text, or (SetPanelPath) text in os/'s path
  // form that may hold names, shown exactly. PanelText gives it back as set.
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);
  void SetPanelPath(int index, const std::string& path);
  bool PanelIsPath(int index) const;
  // Repaints at once, without waiting for the message loop.
  void Update();
  int PanelWidth(int index) const { return panels_[static_cast<std::size_t>(index)].width; }

  // The mouse moved over the bar (client x).
  std::function<void(int x)> OnMouseMove;
  // The hint shown while the mouse rests over the bar, in os/'s path form
  // (it may be a panel's name); `show_now` pops it up at the mouse at once.
  void SetHint(const std::string& hint, bool show_now);
  std::string Hint() const;

  // Text drawn straight onto the bar in its own colours, without changing
  // any panel's text (it goes at the next repaint of the bar).
  void PaintText(int x, int y, const std::string& text);
  SIZE TextExtent(const std::string& text) const;
  ~StatusBar() override;

 private:
  struct PanelInfo {
    int width;
    TextAlign align;
    std::string text;
    bool is_path;
  };
  void ApplyParts();
  void ShowPanel(int index);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR data);
  std::vector<PanelInfo> panels_;
  std::unique_ptr<class ToolTip> tip_;
};

}  // namespace win

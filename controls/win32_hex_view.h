// THexView: the viewer's hex grid. Offsets, hex digits and characters of a
// file of any size, drawn from the model that holds the file's 64 KB window,
// the cursor and the selection; keys, clicks and the scroll bar feed it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/hex_view_model.h"
#include "win/painted_control.h"

namespace controls {

class THexView : public win::PaintedControl {
 public:
  explicit THexView(win::Container* parent);
  ~THexView() override;

  HexViewModel& Model() { return model_; }
  bool OpenFile(const std::string& path);
  void CloseFile();
  void SetViewFont(HFONT font);  // not owned
  // The font colour: characters and the blank columns are drawn in it.
  void SetFontColour(Colour colour);
  void Repaint();

  // The text for the status panel of the cursor offset.
  std::function<void(const std::string&)> OnStatusOffset;
  // A click in the grid.
  std::function<void()> OnClick;
  // Ctrl+C in the grid ("Копировать как HEX").
  std::function<void()> OnCopyHex;

  // The cell under a client point (the nearest one inside the grid).
  HexCell CellAt(int x, int y) const;


 private:
  void Measure();
  // The caret while the control has the focus (its bitmap kept here).
  void MakeCaret();
  void DropCaret();
  void Paint(HDC dc) override;
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void SyncScrollBar();
  void Scroll(int code);
  void ScrollSideways(int code);
  int VisibleRows() const;
  int ClientWidth() const;

  HexViewModel model_;
  HFONT font_ = nullptr;
  Colour font_colour_ = kBlack;
  int row_height_ = 16;
  HBITMAP caret_bitmap_ = nullptr;
  // What the scroll bars show now: rows, page, top row, first column, last
  // first column, columns in view.
  std::array<std::int64_t, 6> shown_bars_{-1, -1, -1, -1, -1, -1};
};

}  // namespace controls

// The lines of the viewer's text: where each line starts, how long lines
// wrap at a width, and offset <-> line arithmetic, for a text of any size.
// The text view control draws only the lines in view from this.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace controls {

// Pixel widths of the 256 byte values in the view's font (TAB is expanded to
// `tab_stops` times the width of a blank instead).
struct CharWidths {
  std::array<int, 256> width{};
  int tab_stops = 8;
  int TabWidth() const { return width[' '] * tab_stops; }
};

class TextLayout {
 public:
  // `wrap_width` <= 0: lines end only at line breaks (CR LF, CR or LF).
  void Build(std::string_view text, const CharWidths& widths, int wrap_width);

  std::int64_t LineCount() const { return static_cast<std::int64_t>(starts_.size()); }
  // First offset of display line `line`.
  std::int64_t LineStart(std::int64_t line) const;
  // The offset just past the line's last shown character (its line break
  // not included).
  std::int64_t LineEnd(std::int64_t line) const { return ends_[static_cast<std::size_t>(line)]; }
  // The display line holding `offset` (an offset inside a line break belongs
  // to the line it ends; the text's end to the last line).
  std::int64_t LineOf(std::int64_t offset) const;
  // Widest line in pixels (for the horizontal scroll range).
  int MaxWidth() const { return max_width_; }

 private:
  std::vector<std::int64_t> starts_{0};
  std::vector<std::int64_t> ends_{0};
  int max_width_ = 0;
};

// The x position (pixels from the line start) of each character of
// text[from, to), and the x after the last one, with tabs expanded.
std::vector<int> CharPositions(std::string_view text, std::int64_t from, std::int64_t to,
                               const CharWidths& widths);

// The offset in text[from, to) nearest to pixel `x` of that line.
std::int64_t OffsetAtX(std::string_view text, std::int64_t from, std::int64_t to, int x,
                       const CharWidths& widths);

}  // namespace controls

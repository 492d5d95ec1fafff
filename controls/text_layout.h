// The lines of the viewer's text: where each line starts, how long lines
// wrap at a width, and offset <-> line arithmetic, for a text of any size.
// The text view control draws only the lines in view from this.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace controls {

// Pixel widths of the characters in the view's font, each measured when it
// is first needed (TAB is expanded to `tab_stops` times the width of a blank
// instead). A character past U+FFFF (a surrogate pair) is measured whole and
// its width given to the pair's first unit; the second takes no room.
class CharWidths {
 public:
  CharWidths() = default;
  explicit CharWidths(std::function<int(char32_t)> measure) : measure_(std::move(measure)) {}
  int tab_stops = 8;
  // The width of the character `c`.
  int Width(char32_t c) const;
  int TabWidth() const { return Width(U' ') * tab_stops; }

 private:
  int Measure(char32_t c) const;

  std::function<int(char32_t)> measure_;
  // Widths known so far: the first 65536 characters in a table (-1: not yet
  // measured), filled as they show up; the others in a map.
  mutable std::vector<int> basic_;
  mutable std::unordered_map<char32_t, int> supplementary_;
};

class TextLayout {
 public:
  // `wrap_width` <= 0: lines end only at line breaks (CR LF, CR or LF).
  void Build(std::u16string_view text, const CharWidths& widths, int wrap_width);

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
// A surrogate pair's second unit stands where its first does, plus the
// pair's width.
std::vector<int> CharPositions(std::u16string_view text, std::int64_t from, std::int64_t to,
                               const CharWidths& widths);

// The offset in text[from, to) nearest to pixel `x` of that line; never
// inside a surrogate pair.
std::int64_t OffsetAtX(std::u16string_view text, std::int64_t from, std::int64_t to, int x,
                       const CharWidths& widths);

}  // namespace controls

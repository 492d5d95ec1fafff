/*
 * Measures UTF-16 text through a cached per-character width table and splits it into display
 * lines. Build walks the text once, cutting logical lines at CR, LF or CR LF. With a positive wrap
 * width, it also wraps each line at the last blank that fits, recording each display line's start
 * and end offsets and the widest width. LineStart, LineEnd and LineOf answer lookups from those
 * arrays. CharPositions and OffsetAtX re-measure a single line for drawing and hit testing.
 * WidthAt is the one rule for tabs and surrogate pairs they all share.
 */
#include "controls/text_layout.h"

#include <algorithm>

namespace controls {

namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The width of the unit at text[i] at pixel x of its line.
int WidthAt(std::u16string_view text, std::size_t i, int x, const CharWidths& w) {
  const char16_t c = text[i];
  if (c == u'\t') {
    const int tab = std::max(1, w.TabWidth());
    // A tab reaches the next tab stop. With a tab width of 64 at x=70, it takes 64 - 6 = 58
    // pixels, so the next character starts at 128.
    return tab - x % tab;
  }
  if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1]))
    return w.Width(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
  if (IsLow(c) && i > 0 && IsHigh(text[i - 1])) return 0;
  return w.Width(c);
}

}  // namespace

// Negative measurements become 0, and a CharWidths with no measure function gives every character
// width 0.
int CharWidths::Measure(char32_t c) const { return measure_ ? std::max(0, measure_(c)) : 0; }

int CharWidths::Width(char32_t c) const {
  if (c < 0x10000) {
    // The table is allocated on the first lookup below U+10000. Measure never returns below 0, so
    // each entry is measured at most once.
    if (basic_.empty()) basic_.assign(0x10000, -1);
    int& w = basic_[c];
    if (w < 0) w = Measure(c);
    return w;
  }
  auto it = supplementary_.find(c);
  if (it != supplementary_.end()) return it->second;
  const int w = Measure(c);
  supplementary_.emplace(c, w);
  return w;
}

void TextLayout::Build(std::u16string_view text, const CharWidths& widths, int wrap_width) {
  starts_.clear();
  ends_.clear();
  max_width_ = 0;
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  std::int64_t start = 0;
  while (true) {
    // One logical line: up to its line break.
    std::int64_t end = start;
    while (end < n && text[static_cast<std::size_t>(end)] != '\r' &&
           text[static_cast<std::size_t>(end)] != '\n')
      ++end;
    // Wrapped into display lines, at the last blank that fits when there is one.
    std::int64_t piece = start;
    do {
      std::int64_t stop = end;
      int x = 0;
      if (wrap_width > 0) {
        std::int64_t last_blank = -1;
        for (std::int64_t i = piece; i < end; ++i) {
          const char16_t c = text[static_cast<std::size_t>(i)];
          const int w = WidthAt(text, static_cast<std::size_t>(i), x, widths);
          // A surrogate pair's second unit is never where a line breaks.
          if (x + w > wrap_width && i > piece && !(IsLow(c) && IsHigh(text[static_cast<std::size_t>(i) - 1]))) {
            // A blank that does not fit hangs at the line's end.
            stop = (c == u' ' || c == u'\t') ? i + 1 : last_blank >= piece ? last_blank + 1 : i;
            break;
          }
          x += w;
          if (c == u' ' || c == u'\t') last_blank = i;
        }
      } else {
        for (std::int64_t i = piece; i < end; ++i)
          x += WidthAt(text, static_cast<std::size_t>(i), x, widths);
      }
      // Empty text still produces one line, from 0 to 0.
      starts_.push_back(piece);
      ends_.push_back(stop);
      max_width_ = std::max(max_width_, x);
      piece = stop;
    } while (piece < end);
    if (end >= n) break;
    // Past the line break: CR LF counts as one.
    start = end + ((text[static_cast<std::size_t>(end)] == '\r' && end + 1 < n &&
                    text[static_cast<std::size_t>(end) + 1] == '\n')
                       ? 2
                       : 1);
    // Text ending in a line break gets a final empty line at offset n, so the position after the
    // last break has a line of its own.
    if (start >= n) {
      starts_.push_back(n);
      ends_.push_back(n);
      break;
    }
  }
}

std::int64_t TextLayout::LineStart(std::int64_t line) const {
  // The line number is clamped into range; Build always leaves at least one line.
  return starts_[static_cast<std::size_t>(std::clamp<std::int64_t>(line, 0, LineCount() - 1))];
}

std::int64_t TextLayout::LineOf(std::int64_t offset) const {
  // upper_bound finds the first start past `offset`, and the line before it holds the offset. A
  // wrap boundary offset therefore belongs to the later piece.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  if (it == starts_.begin()) return 0;
  return static_cast<std::int64_t>(it - starts_.begin()) - 1;
}

std::vector<int> CharPositions(std::u16string_view text, std::int64_t from, std::int64_t to,
                               const CharWidths& widths) {
  std::vector<int> xs;
  xs.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)) + 1);
  int x = 0;
  for (std::int64_t i = from; i < to; ++i) {
    xs.push_back(x);
    x += WidthAt(text, static_cast<std::size_t>(i), x, widths);
  }
  xs.push_back(x);
  return xs;
}

std::int64_t OffsetAtX(std::u16string_view text, std::int64_t from, std::int64_t to, int x,
                       const CharWidths& widths) {
  std::vector<int> xs = CharPositions(text, from, to, widths);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const auto at = static_cast<std::size_t>(from) + i;
    if (IsLow(text[at]) && at > 0 && IsHigh(text[at - 1])) continue;  // inside a pair
    std::size_t next = i + 1;
    if (IsHigh(text[at]) && next + 1 < xs.size() && IsLow(text[at + 1])) ++next;
    // The cut point is the cell's midpoint, rounded up. With xs 10 and 17 it is 13 + 1 = 14, so
    // x=13 returns this offset and x=14 moves on. For a surrogate pair, the whole pair's width is
    // used.
    if (x < (xs[i] + xs[next]) / 2 + (xs[next] - xs[i]) % 2) return from + static_cast<std::int64_t>(i);
  }
  return to;
}

}  // namespace controls

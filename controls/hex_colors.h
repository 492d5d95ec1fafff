// The hex view's colour set. Colours are the platform's BGR values
// (0x00BBGGRR); kSystemWindowColour stands for the system window colour,
// which the window resolves when it paints.
#pragma once

#include <cstdint>

namespace controls {

using Colour = std::uint32_t;

inline constexpr Colour kSystemWindowColour = 0x80000005;  // system colour 5, COLOR_WINDOW
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kNavy = 0x800000;
inline constexpr Colour kMaroon = 0x000080;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kPaleYellow = 0xA8FFFF;

// 255 minus each of the red, green and blue components.
constexpr Colour InverseColour(Colour c) { return (~c) & 0xFFFFFF; }

class TColors {
 public:
  Colour Background() const { return background_; }
  Colour Offset() const { return offset_; }
  Colour OddColumn() const { return odd_column_; }
  Colour EvenColumn() const { return even_column_; }
  Colour CursorFrame() const { return cursor_frame_; }
  Colour PositionBackground() const { return position_background_; }
  Colour PositionText() const { return position_text_; }
  Colour ChangedBackground() const { return changed_background_; }
  Colour ChangedText() const { return changed_text_; }
  // Text colours of selected hex digits.
  Colour OddColumnInverse() const { return odd_inverse_; }
  Colour EvenColumnInverse() const { return even_inverse_; }

  // Each setter returns true when the value changed (the control repaints).
  bool SetBackground(Colour c) { return Set(background_, c); }
  bool SetOffset(Colour c) { return Set(offset_, c); }
  bool SetOddColumn(Colour c) {
    odd_inverse_ = InverseColour(c);
    return Set(odd_column_, c);
  }
  bool SetEvenColumn(Colour c) {
    even_inverse_ = InverseColour(c);
    return Set(even_column_, c);
  }
  bool SetCursorFrame(Colour c) { return Set(cursor_frame_, c); }
  bool SetPositionBackground(Colour c) { return Set(position_background_, c); }
  bool SetPositionText(Colour c) { return Set(position_text_, c); }
  bool SetChangedBackground(Colour c) { return Set(changed_background_, c); }
  bool SetChangedText(Colour c) { return Set(changed_text_, c); }

 private:
  static bool Set(Colour& field, Colour c) {
    if (field == c) return false;
    field = c;
    return true;
  }

  Colour background_ = kSystemWindowColour;
  Colour offset_ = kBlack;
  Colour odd_column_ = kBlue;
  Colour even_column_ = kNavy;
  Colour cursor_frame_ = kNavy;
  Colour position_background_ = kMaroon;
  Colour position_text_ = kWhite;
  Colour changed_background_ = kPaleYellow;
  Colour changed_text_ = kMaroon;
  Colour odd_inverse_ = InverseColour(kBlue);
  Colour even_inverse_ = InverseColour(kNavy);
};

}  // namespace controls

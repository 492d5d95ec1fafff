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

struct TColors {
  Colour Background = kSystemWindowColour;  // every cell
  Colour Offset = kBlack;                   // column 0
  Colour OddColumn = kBlue;                 // hex digits of groups 1, 3, 5, ...
  Colour EvenColumn = kNavy;                // hex digits of groups 2, 4, 6, ...
  Colour CursorFrame = kNavy;               // the caret bar; the twin cell's frame
  // Kept with the set; nothing is drawn in them.
  Colour PositionBackground = kMaroon;
  Colour PositionText = kWhite;
  Colour ChangedBackground = kPaleYellow;
  Colour ChangedText = kMaroon;

  // Text colours of selected hex digits.
  Colour OddColumnInverse() const { return InverseColour(OddColumn); }
  Colour EvenColumnInverse() const { return InverseColour(EvenColumn); }

  bool operator==(const TColors&) const = default;
};

}  // namespace controls

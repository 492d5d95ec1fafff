#include "finder/size_text.h"

namespace finder {

std::string GroupedSize(std::int64_t size) {
  const std::string digits = std::to_string(size);
  // Counting the sign as a digit, as the rule of the column does: a blank goes
  // before every third character from the right, but never at the front.
  std::string text;
  text.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

}  // namespace finder

// File-name masks: "*", "?" and bracketed sets ("[abc]", "[a-z]", "[!0-9]"),
// compared without regard to case, against a file's name only. Masks and
// names are paths' form (UTF-8); a mask typed as Windows-1251 text comes
// through text::PathFromText first. "?" and a set stand for one character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WildMask {
 public:
  explicit WildMask(std::string_view mask);
  bool Matches(std::string_view name) const;
  const std::string& Text() const { return mask_; }

 private:
  std::string mask_;      // as given
  std::u32string folded_; // characters, lower-cased
  bool everything_ = false;
};

using MaskList = std::vector<WildMask>;

// Splits at ";", trims blanks and drops empty pieces. Text after the last ";"
// is ignored, so callers append ";" to the mask text.
MaskList ParseMaskList(std::string_view text);

bool MatchesAny(const MaskList& masks, std::string_view name);

// Deletes every CR LF pair and every tab, then trims blanks.
std::string TestList(std::string_view text);

// Blanks (and control characters) trimmed at both ends.
std::string Trim(std::string_view text);

}  // namespace engine

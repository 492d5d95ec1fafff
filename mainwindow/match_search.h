// Next / previous match in the text the viewer shows, the line to centre,
// and the ranges of every highlight word the rich memo colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/query.h"
#include "mainwindow/view_commands.h"

namespace mainwindow {

// A term of the navigation: at every place the text character equals the
// low or the high form's character, or the term has "?" there.
struct SearchTerm {
  std::string low;
  std::string high;
};

// Terms of the query as the navigation searches them: the normalised query
// split at "+" and ",", NOT lines and empty pieces left out. Without case
// sensitivity the forms are the lower- and upper-case term.
std::vector<SearchTerm> NavigationTerms(std::string_view query, bool case_sensitive);

struct TextMatch {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextMatch&) const = default;
};

bool TermMatchesAt(std::string_view text, std::size_t at, const SearchTerm& term);

// The first match starting at or after `from`; of terms matching at the same
// place the earlier one.
std::optional<TextMatch> FindNextMatch(std::string_view text, std::size_t from,
                                       const std::vector<SearchTerm>& terms);
// The match ending last before `from` (ending at from - 1 or earlier); of
// terms ending at the same place the earlier one.
std::optional<TextMatch> FindPreviousMatch(std::string_view text, std::size_t from,
                                           const std::vector<SearchTerm>& terms);

// Where the searches start from the memo's selection: next match from its
// upper end, previous match from its lower end.
std::size_t NextSearchFrom(MemoSelection selection);
std::size_t PreviousSearchFrom(MemoSelection selection);
// A match found forwards is selected with the caret at its end, one found
// backwards with the caret at its start.
MemoSelection SelectForward(TextMatch match);
MemoSelection SelectBackward(TextMatch match);

// The top line that centres the caret line in a memo of `height_px` pixels
// with lines of `line_height_px`; none when the caret line is in the top half.
std::optional<std::int64_t> CenteredTopLine(std::int64_t caret_line, int height_px, int line_height_px);

// A coloured stretch of the shown text.
struct TextRange {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// Every occurrence of every highlight word in `text`, in text order, with
// overlapping occurrences joined. A word without match-case matches in any
// mix of cases; "?" matches any character as in the navigation.
std::vector<TextRange> HighlightRanges(std::string_view text,
                                       const std::vector<engine::HighlightWord>& words);

}  // namespace mainwindow

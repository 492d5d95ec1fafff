// Next / previous match in the text the viewer shows, the line to centre,
// and the ranges of every highlight word the memo colours. The text is the
// view's UTF-16; offsets and lengths count its code units, and a surrogate
// pair is one character to every rule here.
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

// A term of the navigation, one entry a character: "?" (any one character)
// or a character compared as it is (case-sensitive) or through Unicode's
// simple case folding.
struct SearchTerm {
  static constexpr char32_t kAnyChar = 0xFFFFFFFF;
  std::u32string chars;  // folded unless match_case
  bool match_case = false;
  bool operator==(const SearchTerm&) const = default;
};

// A piece of the query (UTF-8) as a term.
SearchTerm MakeSearchTerm(std::string_view utf8_piece, bool match_case);

// Terms of the query as the navigation searches them: the pieces of
// engine::NavigationPieces (NOT lines and empty pieces left out), in order.
std::vector<SearchTerm> NavigationTerms(std::string_view query, bool case_sensitive);

struct TextMatch {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextMatch&) const = default;
};

// The length in code units of the term's match starting at `at`; none when
// it does not match there (or would start inside a surrogate pair).
std::optional<std::size_t> TermMatchesAt(std::u16string_view text, std::size_t at, const SearchTerm& term);

// The first match starting at or after `from`; of terms matching at the same
// place the earlier one.
std::optional<TextMatch> FindNextMatch(std::u16string_view text, std::size_t from,
                                       const std::vector<SearchTerm>& terms);
// The match ending last before `from` (ending at from or earlier); of
// terms ending at the same place the earlier one.
std::optional<TextMatch> FindPreviousMatch(std::u16string_view text, std::size_t from,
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

// The highlight words as terms, each distinct term once.
std::vector<SearchTerm> HighlightTerms(const std::vector<engine::HighlightWord>& words);

// Every occurrence of every highlight term in `text`, in text order, with
// overlapping occurrences joined. A word without match-case matches in any
// mix of cases; "?" matches any character as in the navigation.
std::vector<TextRange> HighlightRanges(std::u16string_view text, const std::vector<SearchTerm>& terms);
std::vector<TextRange> HighlightRanges(std::u16string_view text,
                                       const std::vector<engine::HighlightWord>& words);

}  // namespace mainwindow

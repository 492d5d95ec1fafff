/*
 * Finds matches of query terms in the viewer's UTF-16 text, forwards and backwards, and gathers
 * the stretches the memo colours for highlight words. Query pieces and highlight words first
 * become SearchTerm values through MakeSearchTerm, which folds the term's case up front so that
 * each comparison only folds the text's character. FindNextMatch, FindPreviousMatch and
 * HighlightRanges then scan one code unit at a time, use MayBound as a quick filter on the first
 * or last character, and test each term with TermMatchesAt or its backward counterpart. The
 * selection helpers turn a memo selection into the offset a search starts from, and turn a found
 * match back into a selection.
 */
#include "mainwindow/match_search.h"

#include <algorithm>

#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"
#include "text/unicode_text.h"

namespace mainwindow {

namespace {

// Term characters are stored already folded when match_case is off, so only the text's character
// needs folding here; with match_case on, it is compared unchanged.
char32_t Compared(char32_t c, bool match_case) { return match_case ? c : text::SimpleFold(c); }

// Whether the character can start (or, `last`, end) a match of some term: a
// cheap test before the terms are tried at a place.
bool MayBound(const std::vector<SearchTerm>& terms, char32_t c, bool last) {
  // The character is folded at most once per call, and only when a case-insensitive term is
  // reached, since every term sees the same character.
  char32_t folded = 0;
  bool have_folded = false;  // folded once, and only when a term needs it
  for (const auto& t : terms) {
    if (t.chars.empty()) continue;
    const char32_t want = last ? t.chars.back() : t.chars.front();
    // A term that starts (or ends) with "?" can bound a match at any character, so the filter
    // cannot rule the place out.
    if (want == SearchTerm::kAnyChar) return true;
    if (t.match_case) {
      if (want == c) return true;
      continue;
    }
    if (!have_folded) {
      folded = text::SimpleFold(c);
      have_folded = true;
    }
    if (want == folded) return true;
  }
  return false;
}

// The start of the term's match that ends just before `end`.
bool InsidePair(std::u16string_view text, std::size_t at) {
  // True when `at` points to the low half of a surrogate pair, where a match must not begin or
  // end; offset 0 and the end of the text never count as inside.
  return at > 0 && at < text.size() && text::IsLowSurrogate(text[at]) && text::IsHighSurrogate(text[at - 1]);
}

// Walks the term backwards from its last character, reading one character before `at` at each
// step, and returns the start offset; fails when `end` or the reached start splits a surrogate
// pair, or when the text runs out before the term does.
std::optional<std::size_t> TermMatchesEndingAt(std::u16string_view text, std::size_t end, const SearchTerm& term) {
  if (InsidePair(text, end)) return std::nullopt;
  std::size_t at = end;
  for (std::size_t j = term.chars.size(); j-- > 0;) {
    if (at == 0) return std::nullopt;
    std::size_t units;
    const char32_t c = text::PreviousUtf16(text, at, units);
    if (term.chars[j] != SearchTerm::kAnyChar && term.chars[j] != Compared(c, term.match_case))
      return std::nullopt;
    at -= units;
  }
  if (InsidePair(text, at)) return std::nullopt;
  return at;
}

}  // namespace

SearchTerm MakeSearchTerm(std::string_view utf8_piece, bool match_case) {
  SearchTerm term;
  term.match_case = match_case;
  for (std::size_t i = 0, len = 0; i < utf8_piece.size(); i += len) {
    char32_t c;
    // A malformed UTF-8 sequence becomes text::kReplacementChar instead of ending the term; "?"
    // becomes kAnyChar, which lies beyond the Unicode range, so no real character equals it.
    if (!text::NextUtf8(utf8_piece, i, c, len)) c = text::kReplacementChar;
    term.chars.push_back(c == U'?' ? SearchTerm::kAnyChar : Compared(c, match_case));
  }
  return term;
}

std::vector<SearchTerm> NavigationTerms(std::string_view query, bool case_sensitive) {
  std::vector<SearchTerm> terms;
  for (const std::string& piece : engine::NavigationPieces(engine::ParseQueryText(query)))
    terms.push_back(MakeSearchTerm(piece, case_sensitive));
  return terms;
}

std::optional<std::size_t> TermMatchesAt(std::u16string_view text, std::size_t at, const SearchTerm& term) {
  // An empty term never matches, so no caller can get a zero-length match.
  if (term.chars.empty() || at >= text.size() || InsidePair(text, at)) return std::nullopt;
  std::size_t p = at;
  for (char32_t want : term.chars) {
    if (p >= text.size()) return std::nullopt;
    std::size_t units;
    const char32_t c = text::NextUtf16(text, p, units);
    if (want != SearchTerm::kAnyChar && want != Compared(c, term.match_case)) return std::nullopt;
    p += units;
  }
  // The length counts code units: a two-character term whose first character is a surrogate pair
  // gives 3.
  return p - at;
}

std::optional<TextMatch> FindNextMatch(std::u16string_view text, std::size_t from,
                                       const std::vector<SearchTerm>& terms) {
  // Empty terms are dropped once here instead of being skipped at every position.
  std::vector<SearchTerm> usable;
  for (const auto& t : terms)
    if (!t.chars.empty()) usable.push_back(t);
  if (usable.empty()) return std::nullopt;
  // A start inside a surrogate pair is turned down by TermMatchesAt; terms are tried in the
  // caller's order, so the earlier term wins at a shared start.
  for (std::size_t s = from; s < text.size(); ++s) {
    std::size_t units;
    if (!MayBound(usable, text::NextUtf16(text, s, units), false)) continue;
    for (const auto& t : usable)
      if (auto m = TermMatchesAt(text, s, t)) return TextMatch{s, *m};
  }
  return std::nullopt;
}

std::optional<TextMatch> FindPreviousMatch(std::u16string_view text, std::size_t from,
                                           const std::vector<SearchTerm>& terms) {
  std::vector<SearchTerm> usable;
  for (const auto& t : terms)
    if (!t.chars.empty()) usable.push_back(t);
  if (usable.empty()) return std::nullopt;
  // `e` is the end offset under test, from `from` down to 1; a `from` past the text is clamped to
  // its size.
  for (std::size_t e = std::min(from, text.size()); e > 0; --e) {
    std::size_t units;
    if (!MayBound(usable, text::PreviousUtf16(text, e, units), true)) continue;
    for (const auto& t : usable)
      if (auto start = TermMatchesEndingAt(text, e, t)) return TextMatch{*start, e - *start};
  }
  return std::nullopt;
}

std::size_t NextSearchFrom(MemoSelection selection) {
  // The upper end of the selection: caret 10 with length 4 gives 14, caret 10 with length -4 gives
  // 10. A negative result is clamped to 0.
  std::int64_t from = selection.caret + (selection.length > 0 ? selection.length : 0);
  return static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
}

std::size_t PreviousSearchFrom(MemoSelection selection) {
  // The lower end: caret 10 with length -4 gives 6, with length 4 gives 10.
  std::int64_t from = selection.caret + (selection.length < 0 ? selection.length : 0);
  return static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
}

MemoSelection SelectForward(TextMatch match) {
  const auto m = static_cast<std::int64_t>(match.length);
  // A match at 5 of length 3 becomes caret 8 with length -3, so NextSearchFrom resumes at 8 and
  // PreviousSearchFrom at 5.
  return {static_cast<std::int64_t>(match.start) + m, -m};
}

MemoSelection SelectBackward(TextMatch match) {
  return {static_cast<std::int64_t>(match.start), static_cast<std::int64_t>(match.length)};
}

std::optional<std::int64_t> CenteredTopLine(std::int64_t caret_line, int height_px, int line_height_px) {
  if (line_height_px <= 0) return std::nullopt;
  const std::int64_t half = (height_px / line_height_px) / 2;
  if (caret_line > half) return caret_line - half;
  return std::nullopt;
}

std::vector<SearchTerm> HighlightTerms(const std::vector<engine::HighlightWord>& words) {
  std::vector<SearchTerm> terms;
  for (const auto& w : words) {
    if (w.Word.empty()) continue;
    SearchTerm t = MakeSearchTerm(w.Word, w.MatchCase);
    // Terms are compared after folding, so two case-insensitive words that differ only in case
    // give one term.
    if (std::find(terms.begin(), terms.end(), t) == terms.end()) terms.push_back(std::move(t));
  }
  return terms;
}

std::vector<TextRange> HighlightRanges(std::u16string_view text, const std::vector<SearchTerm>& terms) {
  std::vector<TextRange> ranges;
  if (terms.empty()) return ranges;
  for (std::size_t s = 0; s < text.size(); ++s) {
    std::size_t units;
    if (!MayBound(terms, text::NextUtf16(text, s, units), false)) continue;
    // Of the terms matching at `s`, only the longest counts, so that one range covers them all.
    std::size_t longest = 0;
    for (const auto& t : terms)
      if (auto m = TermMatchesAt(text, s, t)) longest = std::max(longest, *m);
    if (longest == 0) continue;
    // A match starting inside the last range or right at its end extends it: range {0,3} with a
    // match at 2 of length 4 gives {0,6}, and a match at 3 of length 2 gives {0,5}.
    if (!ranges.empty() && ranges.back().start + ranges.back().length >= s) {
      auto& back = ranges.back();
      back.length = std::max(back.start + back.length, s + longest) - back.start;
    } else {
      ranges.push_back({s, longest});
    }
  }
  return ranges;
}

std::vector<TextRange> HighlightRanges(std::u16string_view text,
                                       const std::vector<engine::HighlightWord>& words) {
  return HighlightRanges(text, HighlightTerms(words));
}

}  // namespace mainwindow

#include "mainwindow/match_search.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/codepages.h"

namespace mainwindow {

namespace {

std::uint8_t Byte(char ch) { return static_cast<std::uint8_t>(ch); }

// Characters that may stand at index `first_or_last` of some term: a cheap
// test before trying the terms at a place.
using ByteSet = std::array<bool, 256>;

ByteSet CandidateBytes(const std::vector<SearchTerm>& terms, bool last) {
  ByteSet set{};
  for (const auto& t : terms) {
    const std::size_t j = last ? t.low.size() - 1 : 0;
    if (t.low[j] == '?') {
      set.fill(true);
      return set;
    }
    set[Byte(t.low[j])] = true;
    set[Byte(t.high[j])] = true;
  }
  return set;
}

}  // namespace

std::vector<SearchTerm> NavigationTerms(std::string_view query, bool case_sensitive) {
  std::vector<SearchTerm> terms;
  const std::string normalised = engine::clplus(query);
  std::size_t start = 0;
  while (start <= normalised.size()) {
    std::size_t end = normalised.find_first_of(",\r", start);
    if (end == std::string::npos) end = normalised.size();
    std::string term = normalised.substr(start, end - start);
    if (!term.empty() && term.front() != '-') {
      if (case_sensitive)
        terms.push_back({term, term});
      else
        terms.push_back({text::LowerCase(term), text::UpperCase(term)});
    }
    if (end == normalised.size()) break;
    start = end + (normalised[end] == '\r' ? 2 : 1);
  }
  return terms;
}

bool TermMatchesAt(std::string_view text, std::size_t at, const SearchTerm& term) {
  const std::size_t m = term.low.size();
  if (at > text.size() || text.size() - at < m) return false;
  for (std::size_t j = 0; j < m; ++j) {
    const char c = text[at + j];
    if (term.low[j] != '?' && c != term.low[j] && c != term.high[j]) return false;
  }
  return true;
}

std::optional<TextMatch> FindNextMatch(std::string_view text, std::size_t from,
                                       const std::vector<SearchTerm>& terms) {
  if (terms.empty()) return std::nullopt;
  const ByteSet first = CandidateBytes(terms, false);
  for (std::size_t s = from; s < text.size(); ++s) {
    if (!first[Byte(text[s])]) continue;
    for (const auto& t : terms)
      if (TermMatchesAt(text, s, t)) return TextMatch{s, t.low.size()};
  }
  return std::nullopt;
}

std::optional<TextMatch> FindPreviousMatch(std::string_view text, std::size_t from,
                                           const std::vector<SearchTerm>& terms) {
  if (terms.empty()) return std::nullopt;
  const ByteSet last = CandidateBytes(terms, true);
  for (std::size_t e = std::min(from, text.size()); e-- > 0;) {
    if (!last[Byte(text[e])]) continue;
    for (const auto& t : terms) {
      const std::size_t m = t.low.size();
      if (e + 1 >= m && TermMatchesAt(text, e + 1 - m, t)) return TextMatch{e + 1 - m, m};
    }
  }
  return std::nullopt;
}

std::size_t NextSearchFrom(MemoSelection selection) {
  std::int64_t from = selection.caret + (selection.length > 0 ? selection.length : 0);
  return static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
}

std::size_t PreviousSearchFrom(MemoSelection selection) {
  std::int64_t from = selection.caret + (selection.length < 0 ? selection.length : 0);
  return static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
}

MemoSelection SelectForward(TextMatch match) {
  const auto m = static_cast<std::int64_t>(match.length);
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

std::vector<TextRange> HighlightRanges(std::string_view text,
                                       const std::vector<engine::HighlightWord>& words) {
  // Case-free words are compared in lower case on both sides; equal words
  // are searched once.
  std::vector<SearchTerm> exact, folded;
  for (const auto& w : words) {
    if (w.Word.empty()) continue;
    if (w.MatchCase) {
      exact.push_back({w.Word, w.Word});
    } else {
      std::string lower = text::LowerCase(w.Word);
      folded.push_back({lower, text::UpperCase(lower)});
    }
  }
  auto dedupe = [](std::vector<SearchTerm>& v) {
    std::sort(v.begin(), v.end(), [](const SearchTerm& a, const SearchTerm& b) { return a.low < b.low; });
    v.erase(std::unique(v.begin(), v.end(),
                        [](const SearchTerm& a, const SearchTerm& b) { return a.low == b.low; }),
            v.end());
  };
  dedupe(exact);
  dedupe(folded);
  std::vector<TextRange> ranges;
  if (exact.empty() && folded.empty()) return ranges;

  ByteSet candidates{};
  for (auto* list : {&exact, &folded}) {
    if (list->empty()) continue;
    const ByteSet s = CandidateBytes(*list, false);
    for (std::size_t b = 0; b < 256; ++b) candidates[b] = candidates[b] || s[b];
  }
  // A case-free word matches where each character equals its lower or
  // upper form: LowerCase/UpperCase of the word give exactly those.
  for (std::size_t s = 0; s < text.size(); ++s) {
    if (!candidates[Byte(text[s])]) continue;
    std::size_t longest = 0;
    for (auto* list : {&exact, &folded})
      for (const auto& t : *list)
        if (t.low.size() > longest && TermMatchesAt(text, s, t)) longest = t.low.size();
    if (longest == 0) continue;
    if (!ranges.empty() && ranges.back().start + ranges.back().length >= s) {
      auto& back = ranges.back();
      back.length = std::max(back.start + back.length, s + longest) - back.start;
    } else {
      ranges.push_back({s, longest});
    }
  }
  return ranges;
}

}  // namespace mainwindow

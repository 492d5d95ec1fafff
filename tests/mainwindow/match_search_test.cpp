#include "mainwindow/match_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/cp1251.h"
#include "text/codepages.h"

using namespace mainwindow;

namespace {

// Walks forwards from the start the way next match does: each search starts
// from the selection the previous one left.
std::vector<std::string> WalkForward(const std::string& text, const std::string& query, bool case_sensitive) {
  const auto terms = NavigationTerms(query, case_sensitive);
  std::vector<std::string> found;
  MemoSelection sel;
  while (auto m = FindNextMatch(text, NextSearchFrom(sel), terms)) {
    found.push_back(text.substr(m->start, m->length));
    sel = SelectForward(*m);
  }
  return found;
}

std::vector<std::string> WalkBackward(const std::string& text, const std::string& query, bool case_sensitive) {
  const auto terms = NavigationTerms(query, case_sensitive);
  std::vector<std::string> found;
  MemoSelection sel{static_cast<std::int64_t>(text.size()), 0};
  while (auto m = FindPreviousMatch(text, PreviousSearchFrom(sel), terms)) {
    found.push_back(text.substr(m->start, m->length));
    sel = SelectBackward(*m);
  }
  return found;
}

using Found = std::vector<std::string>;

TEST(MatchSearch, OrTermsInTextOrder) {
  EXPECT_EQ(WalkForward(W("пёс и кот"), W("кот,пёс"), false), (Found{W("пёс"), W("кот")}));
  EXPECT_EQ(WalkBackward(W("пёс и кот"), W("кот,пёс"), false), (Found{W("кот"), W("пёс")}));
}

TEST(MatchSearch, NotTermsAreNeverSearched) {
  EXPECT_EQ(WalkForward("a b a b", "a-b", false), (Found{"a", "a"}));
  EXPECT_EQ(WalkForward("a b", "-b", false), Found{});
}

TEST(MatchSearch, AndTermsAreSearchedAlike) {
  EXPECT_EQ(WalkForward("x y x", "y+x", false), (Found{"x", "y", "x"}));
}

TEST(MatchSearch, CaseRules) {
  const std::string text = W("КОТ кот кОт Кот");
  EXPECT_EQ(WalkForward(text, W("Кот"), false).size(), 4u);
  EXPECT_EQ(WalkForward(text, W("Кот"), true), Found{W("Кот")});
  // Each character against its own lower and upper form.
  EXPECT_EQ(WalkForward(W("ЁЛКА ёлка"), W("ёЛкА"), false).size(), 2u);
}

TEST(MatchSearch, QuestionMarkMatchesAnyCharacterInsideTheText) {
  EXPECT_EQ(WalkForward(W("кот кит кт"), W("к?т"), false), (Found{W("кот"), W("кит")}));
  EXPECT_EQ(WalkForward("ab", "b?", false), Found{});
  EXPECT_EQ(WalkBackward("ab", "?a", false), Found{});
}

TEST(MatchSearch, EarlierTermWinsAtTheSameOffset) {
  const auto terms = NavigationTerms("ab,abc", false);
  EXPECT_EQ(FindNextMatch("xabc", 0, terms), (TextMatch{1, 2}));
  EXPECT_EQ(FindNextMatch("xabc", 0, NavigationTerms("abc,ab", false)), (TextMatch{1, 3}));
  // Backwards the last end wins first, then the earlier term.
  EXPECT_EQ(FindPreviousMatch("xabc", 4, terms), (TextMatch{1, 3}));
  EXPECT_EQ(FindPreviousMatch("xabcd", 5, NavigationTerms("bc,abc", false)), (TextMatch{2, 2}));
}

TEST(MatchSearch, PreviousTakesATouchingMatchButNotAnOverlappingOne) {
  const std::string text = "xxab";
  const MemoSelection selected = SelectForward({2, 2});  // 'ab' selected forwards
  EXPECT_EQ(FindPreviousMatch(text, PreviousSearchFrom(selected), NavigationTerms("xx", false)),
            (TextMatch{0, 2}));
  EXPECT_FALSE(FindPreviousMatch(text, PreviousSearchFrom(selected), NavigationTerms("xa", false)));
}

TEST(MatchSearch, QueriesWithoutTerms) {
  EXPECT_TRUE(NavigationTerms("+,-", false).empty());
  EXPECT_FALSE(FindNextMatch("abc", 0, {}));
  EXPECT_FALSE(FindPreviousMatch("abc", 3, {}));
  // A comma next to a NOT term leaves an empty piece: it is skipped, never an
  // endless zero-length match.
  const auto terms = NavigationTerms("a,-b", false);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].low, "a");
  EXPECT_EQ(WalkForward("aaa", "a,-b", false).size(), 3u);
}

TEST(MatchSearch, SelectionConventions) {
  EXPECT_EQ(SelectForward({5, 3}).caret, 8);
  EXPECT_EQ(SelectForward({5, 3}).length, -3);
  EXPECT_EQ(SelectBackward({5, 3}).caret, 5);
  EXPECT_EQ(SelectBackward({5, 3}).length, 3);
  EXPECT_EQ(NextSearchFrom({5, 3}), 8u);
  EXPECT_EQ(NextSearchFrom({8, -3}), 8u);
  EXPECT_EQ(PreviousSearchFrom({8, -3}), 5u);
  EXPECT_EQ(PreviousSearchFrom({5, 3}), 5u);
}

TEST(MatchSearch, AgreesWithAPlainReferenceOnRandomTexts) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += "abAB\xE0\xC0?"[rng() % 7];
    std::string query;
    const int terms_n = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < terms_n; ++t) {
      if (t) query += ",+-"[rng() % 3];
      const int len = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < len; ++i) query += "ab\xE0?"[rng() % 4];
    }
    const bool cs = rng() % 2;
    const auto terms = NavigationTerms(query, cs);
    const std::size_t from = text.empty() ? 0 : rng() % (text.size() + 1);
    // Reference: every place, every term, the plain definition.
    auto matches = [&](std::size_t s, const SearchTerm& t) {
      if (s + t.low.size() > text.size()) return false;
      for (std::size_t j = 0; j < t.low.size(); ++j) {
        const auto c = static_cast<std::uint8_t>(text[s + j]);
        const auto l = static_cast<std::uint8_t>(t.low[j]);
        if (l != '?' && c != l && c != static_cast<std::uint8_t>(t.high[j])) return false;
      }
      return true;
    };
    std::optional<TextMatch> next, previous;
    for (std::size_t s = from; s < text.size() && !next; ++s)
      for (const auto& t : terms)
        if (matches(s, t)) {
          next = TextMatch{s, t.low.size()};
          break;
        }
    for (std::size_t e = from; e-- > 0 && !previous;)
      for (const auto& t : terms)
        if (e + 1 >= t.low.size() && matches(e + 1 - t.low.size(), t)) {
          previous = TextMatch{e + 1 - t.low.size(), t.low.size()};
          break;
        }
    EXPECT_EQ(FindNextMatch(text, from, terms), next) << query << " in " << text;
    EXPECT_EQ(FindPreviousMatch(text, from, terms), previous) << query << " in " << text;
  }
}

TEST(CenterLine, TopLineOnlyBelowTheMiddle) {
  // 20 lines visible: half is 10.
  EXPECT_FALSE(CenteredTopLine(10, 400, 20));
  EXPECT_EQ(CenteredTopLine(11, 400, 20), 1);
  EXPECT_EQ(CenteredTopLine(500, 410, 20), 490);
  EXPECT_FALSE(CenteredTopLine(5, 400, 0));
}

using Ranges = std::vector<TextRange>;

TEST(Highlight, EveryOccurrenceWithCaseRules) {
  const std::string text = W("Кот и КОТ, кот; кОт");
  EXPECT_EQ(HighlightRanges(text, engine::HighlightWordsFor(W("кот"), false)),
            (Ranges{{0, 3}, {6, 3}, {11, 3}, {16, 3}}));
  EXPECT_EQ(HighlightRanges(text, engine::HighlightWordsFor(W("кот"), true)), (Ranges{{11, 3}}));
}

TEST(Highlight, QueryWordsOnly) {
  // '-a,b' highlights b only; 'a,b' both.
  EXPECT_EQ(HighlightRanges("a b", engine::HighlightWordsFor("-a,b", false)), (Ranges{{2, 1}}));
  EXPECT_EQ(HighlightRanges("a b", engine::HighlightWordsFor("a,b", false)), (Ranges{{0, 1}, {2, 1}}));
  EXPECT_TRUE(HighlightRanges("abc", {}).empty());
  EXPECT_TRUE(HighlightRanges("", engine::HighlightWordsFor("a", false)).empty());
}

TEST(Highlight, OverlappingOccurrencesJoinAndWildcardsMatch) {
  EXPECT_EQ(HighlightRanges("xaaay", engine::HighlightWordsFor("aa", false)), (Ranges{{1, 3}}));
  EXPECT_EQ(HighlightRanges("abcd", engine::HighlightWordsFor("ab,bcd", false)), (Ranges{{0, 4}}));
  EXPECT_EQ(HighlightRanges(W("кот кит"), engine::HighlightWordsFor(W("к?т"), false)), (Ranges{{0, 3}, {4, 3}}));
}

TEST(Highlight, LargeTextIsCoveredEverywhere) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += (i % 10 == 0) ? W("Слово ") : std::string("filler ");
  const auto ranges = HighlightRanges(text, engine::HighlightWordsFor(W("слово"), false));
  ASSERT_EQ(ranges.size(), 10000u);
  for (const auto& r : ranges) EXPECT_EQ(text.substr(r.start, r.length), W("Слово"));
}

}  // namespace

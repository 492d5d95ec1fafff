/*
 * Checks match navigation and highlighting over the view's UTF-16 text. NavigationTerms turns a
 * query of comma, '+' and '-' pieces into search terms, and FindNextMatch and FindPreviousMatch
 * return a TextMatch counted in code units from an offset. SelectForward and SelectBackward turn a
 * match into a MemoSelection, and NextSearchFrom and PreviousSearchFrom give the offset for the
 * following search. Chained in that order they visit each match once. A seeded random comparison
 * against a code-point reference, CenteredTopLine and HighlightRanges are covered too.
 */
#include "mainwindow/match_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"
#include "text/unicode_text.h"

using namespace mainwindow;

namespace {

// The view's text is UTF-16; test sources and queries are UTF-8.
std::u16string U(const std::string& utf8) { return text::Utf8ToUtf16(utf8); }
std::string Utf8Of(std::u16string_view text) { return text::Utf16ToUtf8(text); }

// Walks forwards from the start the way next match does: each search starts
// from the selection the previous one left.
std::vector<std::string> WalkForward(const std::string& utf8_text, const std::string& query, bool case_sensitive) {
  // Each step moves the search start to the far end of the match just selected, so the loop ends
  // once no match lies ahead. For a match {5,3}, SelectForward gives caret 8 and NextSearchFrom
  // gives 8.
  const std::u16string text = U(utf8_text);
  const auto terms = NavigationTerms(query, case_sensitive);
  std::vector<std::string> found;
  MemoSelection sel;
  while (auto m = FindNextMatch(text, NextSearchFrom(sel), terms)) {
    found.push_back(Utf8Of(std::u16string_view(text).substr(m->start, m->length)));
    sel = SelectForward(*m);
  }
  return found;
}

std::vector<std::string> WalkBackward(const std::string& utf8_text, const std::string& query, bool case_sensitive) {
  const std::u16string text = U(utf8_text);
  const auto terms = NavigationTerms(query, case_sensitive);
  std::vector<std::string> found;
  // Starting with the caret at the end and length 0 lets the first backward search see the whole
  // text. Each later search ends at the previous match's start, since PreviousSearchFrom of
  // SelectBackward({5,3}) is 5.
  MemoSelection sel{static_cast<std::int64_t>(text.size()), 0};
  while (auto m = FindPreviousMatch(text, PreviousSearchFrom(sel), terms)) {
    found.push_back(Utf8Of(std::u16string_view(text).substr(m->start, m->length)));
    sel = SelectBackward(*m);
  }
  return found;
}

using Found = std::vector<std::string>;

TEST(MatchSearch, OrTermsInTextOrder) {
  // Matches come in text order whatever the order of the terms in the query.
  EXPECT_EQ(WalkForward("пёс и кот", "кот,пёс", false), (Found{"пёс", "кот"}));
  EXPECT_EQ(WalkBackward("пёс и кот", "кот,пёс", false), (Found{"кот", "пёс"}));
}

TEST(MatchSearch, NotTermsAreNeverSearched) {
  // In "a-b" the piece after '-' is a NOT term and yields no matches; "-b" alone leaves no terms
  // at all.
  EXPECT_EQ(WalkForward("a b a b", "a-b", false), (Found{"a", "a"}));
  EXPECT_EQ(WalkForward("a b", "-b", false), Found{});
}

TEST(MatchSearch, AndTermsAreSearchedAlike) {
  // AND pieces are navigated exactly like OR pieces: every occurrence of either is visited.
  EXPECT_EQ(WalkForward("x y x", "y+x", false), (Found{"x", "y", "x"}));
}

TEST(MatchSearch, CaseRules) {
  EXPECT_EQ(WalkForward("КОТ кот кОт Кот", "Кот", false).size(), 4u);
  EXPECT_EQ(WalkForward("КОТ кот кОт Кот", "Кот", true), Found{"Кот"});
  EXPECT_EQ(WalkForward("ЁЛКА ёлка", "ёЛкА", false).size(), 2u);
  // Letters of every Cyrillic language and Greek fold too: Kazakh, Ukrainian.
  EXPECT_EQ(WalkForward("ҚАЗАҚ тілі, қазақ ТІЛІ", "Қазақ", false), (Found{"ҚАЗАҚ", "қазақ"}));
  EXPECT_EQ(WalkForward("ҚАЗАҚ тілі, қазақ ТІЛІ", "тілі", false), (Found{"тілі", "ТІЛІ"}));
  EXPECT_EQ(WalkForward("Ґава ґАВА їжак ЇЖАК", "ґава,Їжак", false), (Found{"Ґава", "ґАВА", "їжак", "ЇЖАК"}));
  // Greek letters with and without the accent fold to each other as well.
  EXPECT_EQ(WalkForward("ΣΟΦΊΑ σοφία", "σοφία", false).size(), 2u);
  EXPECT_EQ(WalkForward("Ёлка ЁЛКА", "ЁЛКА", true), (Found{"ЁЛКА"}));
}

TEST(MatchSearch, QuestionMarkMatchesOneCharacterOfAnyLength) {
  EXPECT_EQ(WalkForward("кот кит кт", "к?т", false), (Found{"кот", "кит"}));
  // '?' needs a real character: it never matches past the end of the text or before its start.
  EXPECT_EQ(WalkForward("ab", "b?", false), Found{});
  EXPECT_EQ(WalkBackward("ab", "?a", false), Found{});
  // "?" takes a Kazakh letter and a character past U+FFFF (two units) alike.
  EXPECT_EQ(WalkForward("көз қаз к😀з", "к?з", false), (Found{"көз", "к😀з"}));
  EXPECT_EQ(WalkBackward("көз қаз к😀з", "к?з", false), (Found{"к😀з", "көз"}));
}

TEST(MatchSearch, MatchesCountCodeUnitsAndNeverSplitASurrogatePair) {
  const std::u16string text = U("😀😀a");  // units: D83D DE00 D83D DE00 61
  // The match is reported in code units: the pair before it takes units 0 and 1, so "😀a" starts at
  // 2 with length 3.
  EXPECT_EQ(FindNextMatch(text, 0, NavigationTerms("😀a", false)), (TextMatch{2, 3}));
  EXPECT_EQ(FindNextMatch(text, 0, NavigationTerms("?a", false)), (TextMatch{2, 3}));
  // A "?" never stands for half a pair: from inside the first pair the next
  // match starts at the second.
  EXPECT_EQ(FindNextMatch(text, 1, NavigationTerms("??", false)), (TextMatch{2, 3}));
  // Backwards from 5, 'a' is last; from 4, the second pair ends there. From 3 the search end falls
  // inside that pair, so the pair ending at 2 is taken.
  EXPECT_EQ(FindPreviousMatch(text, 5, NavigationTerms("?", false)), (TextMatch{4, 1}));
  EXPECT_EQ(FindPreviousMatch(text, 4, NavigationTerms("?", false)), (TextMatch{2, 2}));
  EXPECT_EQ(FindPreviousMatch(text, 3, NavigationTerms("?", false)), (TextMatch{0, 2}));
}

TEST(MatchSearch, EarlierTermWinsAtTheSameOffset) {
  const auto terms = NavigationTerms("ab,abc", false);
  // Forwards the earliest start wins and, at the same start, the earlier term: "ab" before "abc"
  // gives length 2.
  EXPECT_EQ(FindNextMatch(u"xabc", 0, terms), (TextMatch{1, 2}));
  EXPECT_EQ(FindNextMatch(u"xabc", 0, NavigationTerms("abc,ab", false)), (TextMatch{1, 3}));
  // Backwards the last end wins first, then the earlier term.
  EXPECT_EQ(FindPreviousMatch(u"xabc", 4, terms), (TextMatch{1, 3}));
  // "bc" and "abc" both end at 4, so the earlier term "bc" wins, giving {2,2}.
  EXPECT_EQ(FindPreviousMatch(u"xabcd", 5, NavigationTerms("bc,abc", false)), (TextMatch{2, 2}));
}

TEST(MatchSearch, PreviousTakesATouchingMatchButNotAnOverlappingOne) {
  const std::u16string text = u"xxab";
  // SelectForward({2,2}) leaves caret 4 and length -2, so PreviousSearchFrom gives 2. "xx" ends
  // exactly at 2 and is accepted; "xa" spans units 1 to 3 and is rejected.
  const MemoSelection selected = SelectForward({2, 2});  // 'ab' selected forwards
  EXPECT_EQ(FindPreviousMatch(text, PreviousSearchFrom(selected), NavigationTerms("xx", false)),
            (TextMatch{0, 2}));
  EXPECT_FALSE(FindPreviousMatch(text, PreviousSearchFrom(selected), NavigationTerms("xa", false)));
}

TEST(MatchSearch, QueriesWithoutTerms) {
  // A query of separators only yields no terms, and both finders return nothing for an empty term
  // list.
  EXPECT_TRUE(NavigationTerms("+,-", false).empty());
  EXPECT_FALSE(FindNextMatch(u"abc", 0, {}));
  EXPECT_FALSE(FindPreviousMatch(u"abc", 3, {}));
  // A comma next to a NOT term leaves an empty piece: it is skipped, never an
  // endless zero-length match.
  const auto terms = NavigationTerms("a,-b", false);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0], MakeSearchTerm("a", false));
  EXPECT_EQ(WalkForward("aaa", "a,-b", false).size(), 3u);
}

TEST(MatchSearch, SelectionConventions) {
  // A forward selection puts the caret at the match end with a negative length, and a backward one
  // puts it at the start with a positive length. NextSearchFrom is the far end of the selection
  // and PreviousSearchFrom the near end, whichever way the selection points.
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
  // Texts of one- and two-unit characters in both cases; the reference
  // compares characters (code points) through SimpleFold at every start.
  const char32_t alphabet[] = {U'a', U'A', U'қ', U'Қ', U'ж', U'Ж', U'?', 0x1F600, 0x1D400};
  const char32_t query_alphabet[] = {U'a', U'қ', U'Ж', U'?', 0x1F600};
  // A fixed seed makes every failing text and query reproduce on each run.
  std::mt19937 rng(11);
  for (int round = 0; round < 400; ++round) {
    std::u32string chars;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) chars += alphabet[rng() % std::size(alphabet)];
    std::string text_utf8;
    for (char32_t c : chars) text::AppendUtf8(text_utf8, c);
    const std::u16string text = U(text_utf8);
    // unit_of maps each code-point index, plus one past the end, to its UTF-16 offset, so
    // reference matches can be converted to units. The alphabet holds 0x1F600 and 0x1D400 to force
    // two-unit characters.
    std::vector<std::size_t> unit_of;  // unit offset of each character, and the end
    for (std::size_t i = 0, k = 0; i <= chars.size(); ++i) {
      unit_of.push_back(k);
      if (i < chars.size()) k += chars[i] >= 0x10000 ? 2 : 1;
    }
    std::string query;
    std::vector<std::u32string> pieces;
    const int terms_n = 1 + static_cast<int>(rng() % 3);
    bool not_line = false;
    for (int t = 0; t < terms_n; ++t) {
      // The reference assumes that '-' makes the following pieces NOT terms until a '+' and that a
      // comma continues the current kind. The ASSERT below checks that NavigationTerms keeps the
      // same number of terms.
      const char sep = ",+-"[rng() % 3];
      if (t) query += sep;
      if (t && sep == '-') not_line = true;
      else if (t && sep == '+') not_line = false;
      std::u32string piece;
      const int len = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < len; ++i) piece += query_alphabet[rng() % std::size(query_alphabet)];
      for (char32_t c : piece) text::AppendUtf8(query, c);
      if (!not_line) pieces.push_back(piece);
    }
    const bool cs = rng() % 2;
    const auto terms = NavigationTerms(query, cs);
    ASSERT_EQ(terms.size(), pieces.size()) << query;
    // from is always on a character boundary and may equal the end of the text.
    const std::size_t from_char = chars.empty() ? 0 : rng() % (chars.size() + 1);
    const std::size_t from = unit_of[from_char];
    auto same = [&](char32_t a, char32_t b) { return cs ? a == b : text::SimpleFold(a) == text::SimpleFold(b); };
    // A '?' in a piece accepts any single code point, including a two-unit one and a literal '?'
    // in the text.
    auto matches = [&](std::size_t s, const std::u32string& p) {
      if (s + p.size() > chars.size()) return false;
      for (std::size_t j = 0; j < p.size(); ++j)
        if (p[j] != U'?' && !same(chars[s + j], p[j])) return false;
      return true;
    };
    std::optional<TextMatch> next, previous;
    // next is the first start at or after from; at one start the earlier piece wins.
    for (std::size_t s = from_char; s < chars.size() && !next; ++s)
      for (const auto& p : pieces)
        if (matches(s, p)) {
          next = TextMatch{unit_of[s], unit_of[s + p.size()] - unit_of[s]};
          break;
        }
    // previous scans end positions downwards from from, so a match must end at or before it, with
    // the earlier piece winning at one end.
    for (std::size_t e = from_char; e > 0 && !previous; --e)
      for (const auto& p : pieces)
        if (e >= p.size() && matches(e - p.size(), p)) {
          previous = TextMatch{unit_of[e - p.size()], unit_of[e] - unit_of[e - p.size()]};
          break;
        }
    EXPECT_EQ(FindNextMatch(text, from, terms), next) << query << " in " << text_utf8;
    EXPECT_EQ(FindPreviousMatch(text, from, terms), previous) << query << " in " << text_utf8;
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
  const std::u16string text = U("Кот и КОТ, кот; кОт");
  EXPECT_EQ(HighlightRanges(text, engine::HighlightWordsFor("кот", false)),
            (Ranges{{0, 3}, {6, 3}, {11, 3}, {16, 3}}));
  EXPECT_EQ(HighlightRanges(text, engine::HighlightWordsFor("кот", true)), (Ranges{{11, 3}}));
}

TEST(Highlight, KazakhRussianAndSurrogateLettersAreCoveredWhole) {
  // "Сәлем" is Kazakh (ә is not in Windows-1251), "Привет" Russian; the
  // ranges count UTF-16 units, and a pair is covered whole.
  const std::u16string text = U("сәлем, ПРИВЕТ 😀ok Сәлем");
  const auto ranges = HighlightRanges(text, engine::HighlightWordsFor("СӘЛЕМ,привет,?ok", false));
  // "сәлем" covers units 0 to 4 and "ПРИВЕТ" 7 to 12. The emoji pair at 14 and 15 plus "ok" gives
  // {14,4}, and "Сәлем" starts at 19. No range starts on a low surrogate.
  ASSERT_EQ(ranges, (Ranges{{0, 5}, {7, 6}, {14, 4}, {19, 5}}));
  for (const auto& r : ranges) EXPECT_FALSE(text::IsLowSurrogate(text[r.start]));
  EXPECT_EQ(Utf8Of(std::u16string_view(text).substr(14, 4)), "😀ok");
}

TEST(Highlight, QueryWordsOnly) {
  // '-a,b' highlights b only; 'a,b' both.
  EXPECT_EQ(HighlightRanges(u"a b", engine::HighlightWordsFor("-a,b", false)), (Ranges{{2, 1}}));
  EXPECT_EQ(HighlightRanges(u"a b", engine::HighlightWordsFor("a,b", false)), (Ranges{{0, 1}, {2, 1}}));
  EXPECT_TRUE(HighlightRanges(u"abc", std::vector<engine::HighlightWord>{}).empty());
  EXPECT_TRUE(HighlightRanges(u"", engine::HighlightWordsFor("a", false)).empty());
}

TEST(Highlight, OverlappingOccurrencesJoinAndWildcardsMatch) {
  // Occurrences at 1 and 2 overlap and merge into {1,3}. {0,2} and {1,3} merge into {0,4}.
  EXPECT_EQ(HighlightRanges(u"xaaay", engine::HighlightWordsFor("aa", false)), (Ranges{{1, 3}}));
  EXPECT_EQ(HighlightRanges(u"abcd", engine::HighlightWordsFor("ab,bcd", false)), (Ranges{{0, 4}}));
  EXPECT_EQ(HighlightRanges(U("кот кит"), engine::HighlightWordsFor("к?т", false)), (Ranges{{0, 3}, {4, 3}}));
}

TEST(Highlight, LargeTextIsCoveredEverywhere) {
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += (i % 10 == 0) ? U("Слово ") : u"filler ";
  const auto ranges = HighlightRanges(text, engine::HighlightWordsFor("слово", false));
  // One word in ten of 100000 gives 10000 ranges, and each must cover exactly the word.
  ASSERT_EQ(ranges.size(), 10000u);
  for (const auto& r : ranges) EXPECT_EQ(text.substr(r.start, r.length), U("Слово"));
}

}  // namespace

#include "engine/query.h"

#include <gtest/gtest.h>

#include "tests/support/cp1251.h"

using namespace engine;

TEST(Clplus, NormalisesOperators) {
  struct Case {
    const char* query;
    const char* normalised;
  } cases[] = {
      {"+a++b+", "a\r\nb"},
      {",a,,b,", "a,b"},
      {"a--b", "a\r\n-b"},
      {"-", ""},
      {"+", ""},
      {",", ""},
      {"+-,", ""},
      {"-x+y", "-x\r\ny"},
      {"a-+b", "a\r\nb"},
      {"a+-b", "a\r\n-b"},
      {"e-mail", "e\r\n-mail"},
      {"a,-b", "a,\r\n-b"},
      {"a+,b", "a\r\n,b"},
      {"a + b", "a \r\n b"},
      {"a?c", "a?c"},
      {"кот+пёс,собака-мышь", "кот\r\nпёс,собака\r\n-мышь"},
  };
  for (const auto& c : cases) EXPECT_EQ(clplus(W(c.query)), W(c.normalised)) << c.query;
}

TEST(ParseQuery, TermLinesNotCountAndOrMarks) {
  ParsedQuery q;
  ASSERT_TRUE(ParseQuery(W("кот+пёс,собака-мышь,крыса"), CodePageChoice{}, q));
  EXPECT_EQ(q.TermList, (std::vector<std::string>{W("кот"), W("пёс,собака,"), W("-мышь,крыса,")}));
  EXPECT_EQ(q.NotCount, 1);
  EXPECT_TRUE(q.NonAscii);

  ASSERT_TRUE(ParseQuery("a+,b", CodePageChoice{}, q));
  EXPECT_EQ(q.TermList, (std::vector<std::string>{"a", ",b,"}));
  EXPECT_FALSE(q.NonAscii);

  EXPECT_FALSE(ParseQuery("+-+", CodePageChoice{}, q));
}

TEST(ParseQuery, EncodingList) {
  CodePageChoice all{true, true, true, true, true};
  CodePageChoice oem_uni{false, true, false, false, true};
  CodePageChoice none{false, false, false, false, false};
  struct Case {
    const char* query;
    CodePageChoice pages;
    std::vector<Encoding> expected;
    bool searchable;
  } cases[] = {
      {"hello", all, {Encoding::Unicode, Encoding::Default}, true},
      {"hello", CodePageChoice{}, {Encoding::Default}, true},
      {"hello", none, {Encoding::Default}, true},
      {"кот", oem_uni, {Encoding::Unicode, Encoding::Oem866}, true},
      {"кот", all,
       {Encoding::Unicode, Encoding::Windows1251, Encoding::Oem866, Encoding::Koi8r, Encoding::Iso88595},
       true},
      {"кот", none, {}, false},
  };
  for (const auto& c : cases) {
    ParsedQuery q;
    EXPECT_EQ(ParseQuery(W(c.query), c.pages, q), c.searchable) << c.query;
    EXPECT_EQ(q.EncodingList, c.expected) << c.query;
  }
}

TEST(HighlightWords, CaseFormsAndNotLines) {
  auto words = HighlightWordsFor(W("пример"), false);
  std::vector<HighlightWord> expected = {
      {W("пример"), false}, {W("ПРИМЕР"), false}, {W("пример"), false}, {W("Пример"), false}};
  EXPECT_EQ(words, expected);

  EXPECT_EQ(HighlightWordsFor("a,b", true), (std::vector<HighlightWord>{{"a", true}, {"b", true}}));
  // Commas are split before NOT lines are dropped: only 'a' of '-a,b' goes.
  EXPECT_EQ(HighlightWordsFor("-a,b", true), (std::vector<HighlightWord>{{"b", true}}));
  EXPECT_EQ(HighlightWordsFor("x+-y", true), (std::vector<HighlightWord>{{"x", true}}));
  EXPECT_EQ(HighlightWordsFor("a+,b", true), (std::vector<HighlightWord>{{"a", true}, {"b", true}}));
  EXPECT_TRUE(HighlightWordsFor("+,-", false).empty());
}

TEST(QueryHistory, NewestFirstNoDuplicatesAtMostTwenty) {
  std::vector<std::string> history;
  for (int i = 0; i < 25; ++i) RecordQueryHistory(history, "q" + std::to_string(i));
  ASSERT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "q24");
  EXPECT_EQ(history.back(), "q5");
  RecordQueryHistory(history, "q10");
  EXPECT_EQ(history.size(), 20u);
  EXPECT_EQ(history[0], "q10");
  EXPECT_EQ(std::count(history.begin(), history.end(), "q10"), 1);
  RecordQueryHistory(history, "Q10");  // exact comparison: a new entry
  EXPECT_EQ(history[0], "Q10");
  EXPECT_EQ(history[1], "q10");
}

/*
 * Checks the query front end. clplus turns '+', '-' and ',' into lines. ParseQuery splits those
 * lines into term lines with NOT and OR marks and the list of encodings to search. The viewer, the
 * hex view and the highlighter read their pieces from the same parse. Query history is checked
 * last.
 */
#include "engine/query.h"

#include <gtest/gtest.h>


using namespace engine;

// In the expected strings, '+' becomes a CRLF line break, '-' opens a new line that keeps its '-',
// and ',' stays inside its line. Operators at the ends, doubled operators and operators with
// nothing between them vanish, so 'a-+b' gives 'a\r\nb'. The hyphen of 'e-mail' still splits it
// into 'e' and '-mail', and blanks are kept.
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
  for (const auto& c : cases) EXPECT_EQ(clplus(c.query), c.normalised) << c.query;
}

namespace {

std::vector<std::string> Texts(const ParsedQuery& q) {
  std::vector<std::string> out;
  for (const auto& line : q.Lines) out.push_back(line.Text);
  return out;
}

}  // namespace

TEST(ParseQuery, TermLinesNotCountAndOrMarks) {
  ParsedQuery q;
  ASSERT_TRUE(ParseQuery("кот+пёс,собака-мышь,крыса", CodePageChoice{}, q));
  // An OR line's Text ends in ',' and its Alternatives hold the pieces; the NOT line keeps its '-'
  // in Text but not in Alternatives.
  EXPECT_EQ(Texts(q), (std::vector<std::string>{"кот", "пёс,собака,", "-мышь,крыса,"}));
  EXPECT_EQ(q.Lines[1].Alternatives, (std::vector<std::string>{"пёс", "собака"}));
  EXPECT_TRUE(q.Lines[2].IsNot && q.Lines[2].IsOr);
  EXPECT_EQ(q.Lines[2].Alternatives, (std::vector<std::string>{"мышь", "крыса"}));
  EXPECT_EQ(q.NotCount, 1);
  EXPECT_TRUE(q.NonAscii);

  ASSERT_TRUE(ParseQuery("a+,b", CodePageChoice{}, q));
  EXPECT_EQ(Texts(q), (std::vector<std::string>{"a", ",b,"}));
  // A leading ',' gives an empty first alternative.
  EXPECT_EQ(q.Lines[1].Alternatives, (std::vector<std::string>{"", "b"}));
  // Parsing into the same q a second time must clear the NonAscii set by the first parse.
  EXPECT_FALSE(q.NonAscii);

  // A query of operators only leaves no term, and ParseQuery refuses it.
  EXPECT_FALSE(ParseQuery("+-+", CodePageChoice{}, q));
}

// The viewer and the hex view read the same parse as the search.
TEST(ParseQuery, PiecesOfTheViewerAndTheHexView) {
  const ParsedQuery q = ParseQueryText("кот+a,,b-мышь,Қазақ");
  // NOT lines and empty alternatives are left out, so 'Қазақ', an alternative on the NOT line, is
  // missing here.
  EXPECT_EQ(NavigationPieces(q), (std::vector<std::string>{"кот", "a", "b"}));
  EXPECT_EQ(HexPieces(q), (std::vector<std::string>{"кот", "a", "b", "-мышь", "Қазақ"}));
  // 'x-,y' gives the NOT line '-,y', and its empty first alternative is kept as the bare '-'.
  EXPECT_EQ(HexPieces(ParseQueryText("x-,y")), (std::vector<std::string>{"x", "-", "y"}));
}

// A letter Windows-1251 lacks can be found only in UTF-8 and UTF-16.
TEST(ParseQuery, WhichEncodingsHoldTheQuery) {
  // This choice leaves UTF-16 and UTF-8 off, so only single-byte pages can hold the query, and
  // none of them holds the Kazakh letters or 'é'.
  CodePageChoice single{true, true, true, true, false, false};
  EXPECT_TRUE(AnyChosenEncodingHolds("кот", single));
  EXPECT_FALSE(AnyChosenEncodingHolds("Қазақ", single));
  EXPECT_FALSE(AnyChosenEncodingHolds("café", single));
  EXPECT_TRUE(AnyChosenEncodingHolds("Қазақ", CodePageChoice{}));  // UTF-8 is on by default
  EXPECT_TRUE(AnyChosenEncodingHolds("中", CodePageChoice{false, false, false, false, true, false}));
  EXPECT_TRUE(AnyChosenEncodingHolds("+", single));  // nothing to search is no refusal
}

// In these rows an ASCII query is searched in Default even with no page chosen, plus Unicode when
// that is chosen. A Cyrillic query goes only to the chosen pages, with Unicode listed first, so
// choosing none gives an empty list and false.
TEST(ParseQuery, EncodingList) {
  CodePageChoice all{true, true, true, true, true, true};
  CodePageChoice oem_uni{false, true, false, false, true, false};
  CodePageChoice none{false, false, false, false, false, false};
  struct Case {
    const char* query;
    CodePageChoice pages;
    std::vector<Encoding> expected;
    bool searchable;
  } cases[] = {
      {"hello", all, {Encoding::Unicode, Encoding::Default}, true},
      // A "?" may stand for a letter of several bytes: UTF-8 gets a pass of its own.
      {"h?llo", all, {Encoding::Unicode, Encoding::Default, Encoding::Utf8}, true},
      {"hello", CodePageChoice{}, {Encoding::Default}, true},
      {"hello", none, {Encoding::Default}, true},
      {"кот", oem_uni, {Encoding::Unicode, Encoding::Oem866}, true},
      {"кот", all,
       {Encoding::Unicode, Encoding::Windows1251, Encoding::Oem866, Encoding::Koi8r, Encoding::Iso88595,
        Encoding::Utf8},
       true},
      {"кот", CodePageChoice{},
       {Encoding::Windows1251, Encoding::Oem866, Encoding::Koi8r, Encoding::Iso88595, Encoding::Utf8},
       true},
      {"кот", none, {}, false},
  };
  for (const auto& c : cases) {
    ParsedQuery q;
    EXPECT_EQ(ParseQuery(c.query, c.pages, q), c.searchable) << c.query;
    EXPECT_EQ(q.EncodingList, c.expected) << c.query;
  }
}

TEST(HighlightWords, CaseFormsAndNotLines) {
  // The four forms are the word as typed, upper case, lower case and first letter capitalised.
  auto words = HighlightWordsFor("пример", false);
  std::vector<HighlightWord> expected = {
      {"пример", false}, {"ПРИМЕР", false}, {"пример", false}, {"Пример", false}};
  EXPECT_EQ(words, expected);
  // Letters beyond Windows-1251 take Unicode's case forms.
  EXPECT_EQ(HighlightWordsFor("қазақ", false),
            (std::vector<HighlightWord>{{"қазақ", false}, {"ҚАЗАҚ", false}, {"қазақ", false}, {"Қазақ", false}}));

  // With true, each comma piece comes back once, with no case forms.
  EXPECT_EQ(HighlightWordsFor("a,b", true), (std::vector<HighlightWord>{{"a", true}, {"b", true}}));
  // Commas are split before NOT lines are dropped: only 'a' of '-a,b' goes.
  EXPECT_EQ(HighlightWordsFor("-a,b", true), (std::vector<HighlightWord>{{"b", true}}));
  // The NOT line '-y' is dropped whole.
  EXPECT_EQ(HighlightWordsFor("x+-y", true), (std::vector<HighlightWord>{{"x", true}}));
  EXPECT_EQ(HighlightWordsFor("a+,b", true), (std::vector<HighlightWord>{{"a", true}, {"b", true}}));
  EXPECT_TRUE(HighlightWordsFor("+,-", false).empty());
}

// Recording q0..q24 keeps the twenty newest, q24 down to q5. Recording q10 again moves it to the
// front instead of adding a copy. 'Q10' differs in case, so it is a new entry.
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

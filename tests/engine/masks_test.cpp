/*
 * Table-driven checks of WildMask, the matcher for one mask, and of the ';'-separated mask lists
 * built from it. Each row pairs a mask with a name and the answer WildMask(mask).Matches(name)
 * must give. ParseMaskList, MatchesAny and TestList are checked on list texts that hold blanks,
 * empty entries and control characters.
 */
#include "engine/masks.h"

#include <gtest/gtest.h>


using namespace engine;

// The rows set these rules: matching ignores case, '?' takes exactly one character ('*.htm?'
// misses 'page.htm'), '*.*' also takes a name with no dot, an unclosed '[' is literal, and an
// empty mask matches nothing. For '*x*y' on 'axbyzy', the star must move past the 'y' at index 3
// so the match ends on the last 'y'.
TEST(WildMask, Matching) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.txt", "notes.txt", true},      {"*.txt", "NOTES.TXT", true},
      {"*.txt", "notes.txt.bak", false}, {"*.htm?", "page.html", true},
      {"*.htm?", "page.htm", false},     {"a?c", "abc", true},
      {"a?c", "ac", false},              {"[a-c]*", "beta", true},
      {"[a-c]*", "delta", false},        {"[!a-c]*", "delta", true},
      {"[!a-c]*", "Alpha", false},       {"*", "", true},
      {"*.*", "README", true},           {"*.*", "a.b", true},
      {"*x*y", "axbyzy", true},          {"*x*y", "axbyz", false},
      {"[abc", "[abc", true},            {"отчёт*.doc", "ОТЧЁТ 2001.DOC", true},
      {"**a", "bba", true},              {"", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildMask(c.mask).Matches(c.name), c.matches) << c.mask << " ~ " << c.name;
}

// Masks and names are UTF-8 (the path form): letters of every script a
// Windows user names files in fold, and "?" or a set takes one whole
// character, however many bytes it has.
TEST(WildMask, Utf8NamesInOtherScripts) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*кот*", "Қазақ_КОТ.txt", true},   {"қазақ*", "ҚАЗАҚ_кот.txt", true},
      {"*ЇЖАК*", "їжак.doc", true},       {"café*", "CAFÉ_кот.txt", true},
      {"ΑΛΦΑ.txt", "άλφα.txt", false},    {"ΣΟΦΙΑ.txt", "σοφια.txt", true},
      {"?.txt", "中.txt", true},          {"??.txt", "中.txt", false},
      {"a?b", "a😀b", true},              {"[а-я]*", "Ёлка", false},
      {"[а-я]*", "Дом", true},            {"[!а-я]*", "дом", false},
      {"*.TXT", "ünïcödé.txt", true},     {"ГҐ*", "гґ", true},
      {"кот", "кто", false},              {"*😀", "smile😀", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildMask(c.mask).Matches(c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(MaskList, SplitTrimAndDropEmpty) {
  // ' *.txt ' is trimmed to '*.txt', and the blank entry between two ';' is dropped.
  auto masks = ParseMaskList(" *.txt ; ;*.doc;*.tail");
  ASSERT_EQ(masks.size(), 2u);  // text after the last ';' is ignored
  EXPECT_EQ(masks[0].Text(), "*.txt");
  EXPECT_EQ(masks[1].Text(), "*.doc");
  // 'a.DOC' matches '*.doc' because list matching ignores case as well.
  EXPECT_TRUE(MatchesAny(masks, "a.DOC"));
  EXPECT_FALSE(MatchesAny(masks, "a.tail"));
  EXPECT_TRUE(ParseMaskList(";;").empty());
  // An empty list matches no name.
  EXPECT_FALSE(MatchesAny(ParseMaskList(";;"), "a.txt"));
}

TEST(MaskList, TestListCleansText) {
  // Unlike ParseMaskList, TestList keeps the text after the last ';' ('*.rtf').
  EXPECT_EQ(TestList("  *.txt;\r\n*.doc;\t*.rtf  "), "*.txt;*.doc;*.rtf");
  EXPECT_EQ(TestList("\r\n\t"), "");
}

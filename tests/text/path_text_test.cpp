// The conversions where a path (UTF-8) meets Windows-1251 text, and the
// letters of names compared without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "text/cp1251_utf8.h"
#include "text/name_case.h"
#include "text/path_text.h"
#include "tests/support/cp1251.h"

TEST(PathText, PathsAndWindows1251) {
  struct Case {
    std::string path;       // UTF-8
    std::string text;       // PathToText
    bool fits;
  } cases[] = {
      {"C:\\Документы\\кот.txt", W("C:\\Документы\\кот.txt"), true},
      {"café_кот.txt", "caf?_" + W("кот") + ".txt", false},
      {"Қазақ_кот.txt", "?" + W("аза") + "?_" + W("кот") + ".txt", false},
      {"їжак", W("їжак"), true},  // Ukrainian letters are in Windows-1251
      {"中.txt", "?.txt", false},
      {"😀.txt", "?.txt", false},     // one character, one '?'
      {"", "", true},
      {"a\xC3", "a?", false},           // cut sequence
      {"\xC0\xAF", "??", false},        // overlong '/'
      {"\xED\xA0\x80", "???", false},   // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::PathToText(c.path), c.text) << c.path;
    EXPECT_EQ(text::PathFitsText(c.path), c.fits) << c.path;
  }
  // Text read from an old list or settings file comes back as the path.
  EXPECT_EQ(text::PathFromText(W("C:\\Документы\\ёж.txt")), "C:\\Документы\\ёж.txt");
  EXPECT_EQ(text::PathFromText(text::PathToText("Ґанок №1")), "Ґанок №1");
}

TEST(PathText, AppendUtf8BeyondTheBasicPlane) {
  struct Case {
    std::uint32_t cp;
    std::string utf8;
  } cases[] = {{0x41, "A"}, {0x416, "Ж"}, {0x4E2D, "中"}, {0x1F600, "😀"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out;
    text::AppendUtf8(out, c.cp);
    EXPECT_EQ(out, c.utf8) << std::hex << c.cp;
  }
}

TEST(NameCase, FoldsTheLettersOfNames) {
  EXPECT_EQ(text::FoldedName("ҚАЗАҚ Їжак ÉTÉ ΣΟΦΊΑ Ǆ"), text::FoldedName("қазақ їжак été σοφία Ǆ"));
  EXPECT_EQ(text::FoldedName("ĀĞŁŒŹŸ"), text::FoldedName("āğłœźÿ"));
  EXPECT_NE(text::FoldedName("×"), text::FoldedName("÷"));  // signs are no letters
  // Malformed bytes match only themselves, never a letter.
  EXPECT_EQ(text::FoldedName("a\xC3"), (std::u32string{U'a', 0xDC00 + 0xC3}));
  EXPECT_NE(text::FoldedName("\xC0\xAF"), text::FoldedName("/"));
  EXPECT_EQ(text::FoldedName("😀"), std::u32string(1, U'\U0001F600'));
}

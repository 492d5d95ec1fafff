/*
 * Tests the code page tables and conversions. Each case builds Windows-1251 text from UTF-8
 * literals with W, then recodes it into OEM 866, KOI8-R or ISO 8859-5 and back. Other cases probe
 * the Unicode low-byte table, case mapping, and UTF-8 replacement.
 */
#include "text/codepages.h"

#include <gtest/gtest.h>

#include "tests/support/cp1251.h"
#include "text/cp1251_utf8.h"

using text::CodePage;
using text::FromEncodingTable;
using text::Recode;
using text::ToEncodingTable;

TEST(Recode, RussianWordToOemAndBack) {
  std::string oem = Recode(W("Привет"), ToEncodingTable(CodePage::Oem866));
  EXPECT_EQ(oem, Bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2}));
  EXPECT_EQ(Recode(oem, FromEncodingTable(CodePage::Oem866)), W("Привет"));
}

// The pair Ёё is checked in each page, in both directions, as exactly two bytes.
TEST(Recode, YoInEveryCodePage) {
  struct Case {
    CodePage page;
    std::string bytes;
  } cases[] = {{CodePage::Oem866, Bytes({0xF0, 0xF1})},
               {CodePage::Koi8r, Bytes({0xB3, 0xA3})},
               {CodePage::Iso88595, Bytes({0xA1, 0xF1})}};
  for (const auto& c : cases) {
    EXPECT_EQ(Recode(W("Ёё"), ToEncodingTable(c.page)), c.bytes);
    EXPECT_EQ(Recode(c.bytes, FromEncodingTable(c.page)), W("Ёё"));
  }
}

TEST(Recode, WholeAlphabetRoundTripsAndAsciiIsUntouched) {
  std::string letters;
  // Bytes 0xC0 to 0xFF are the 64 Windows-1251 letters А to я.
  for (int c = 0xC0; c <= 0xFF; ++c) letters += static_cast<char>(c);
  const std::string ascii = "Hello, world! 0123 ~";
  for (CodePage page : {CodePage::Oem866, CodePage::Koi8r, CodePage::Iso88595}) {
    std::string there = Recode(letters + ascii, ToEncodingTable(page));
    // Equal sizes show that every byte maps to exactly one byte.
    ASSERT_EQ(there.size(), letters.size() + ascii.size());
    EXPECT_EQ(there.substr(letters.size()), ascii);
    // Recoding back must restore each letter and leave the ASCII tail unchanged.
    EXPECT_EQ(Recode(there, FromEncodingTable(page)), letters + ascii);
  }
}

TEST(Recode, BoxDrawingBecomesLookAlikes) {
  // Reading OEM or KOI8-R text, bytes without a Windows-1251 counterpart become the listed bytes
  // instead of failing.
  const auto& oem = FromEncodingTable(CodePage::Oem866);
  EXPECT_EQ(Recode(Bytes({0xC5}), oem), "+");
  EXPECT_EQ(Recode(Bytes({0xB3, 0xF9, 0xFB, 0xFE}), oem), Bytes({0xA6, 0x95, 0x76, 0xA6}));
  const auto& koi = FromEncodingTable(CodePage::Koi8r);
  EXPECT_EQ(Recode(Bytes({0x80, 0x9A, 0xBF}), koi), Bytes({0x2D, 0xA0, 0xA9}));
  // ISO 8859-5 control codes are read as capital letters.
  EXPECT_EQ(Recode(Bytes({0x80, 0x9F}), FromEncodingTable(CodePage::Iso88595)), W("АЯ"));
}

TEST(UnicodeTables, LowBytesBothWays) {
  EXPECT_EQ(text::UnicodeToAnsiTable[0x1F], static_cast<std::uint8_t>(W("П")[0]));
  EXPECT_EQ(text::UnicodeToAnsiTable[0x40], static_cast<std::uint8_t>(W("р")[0]));
  EXPECT_EQ(text::UnicodeToAnsiTable[0x38], static_cast<std::uint8_t>(W("и")[0]));
  EXPECT_EQ(text::UnicodeToAnsiTable[0x51], static_cast<std::uint8_t>(W("ё")[0]));
  EXPECT_EQ(text::UnicodeToAnsiTable[0x01], static_cast<std::uint8_t>(W("Ё")[0]));
  EXPECT_EQ(text::UnicodeToAnsiTable[0x05], 0x20);
  for (int c = 0xC0; c <= 0xFF; ++c)
    EXPECT_EQ(text::UnicodeToAnsiTable[text::UnicodeLowByte(static_cast<std::uint8_t>(c))], c);
  EXPECT_EQ(text::UnicodeLowByte('a'), 'a');
  EXPECT_EQ(text::UnicodeLowByte(0xB5), 0xB5);
}

TEST(CaseMapping, CyrillicAndSymbols) {
  EXPECT_EQ(text::UpperCase(W("ёлка")), W("ЁЛКА"));
  EXPECT_EQ(text::LowerCase(W("ЁЛКА Hello")), W("ёлка hello"));
  // A sign with no capital form stays unchanged.
  EXPECT_EQ(text::UpperCase(W("µ")), W("µ"));
  EXPECT_EQ(text::UpperChar(0x83), 0x81);
  EXPECT_EQ(text::LowerChar(0xA3), 0xBC);
  EXPECT_EQ(text::UpperChar(0xB4), 0xA5);
}

TEST(Utf8Edge, RoundTripAndReplacement) {
  const char* s = "Съешь же ещё этих мягких французских булок №1 — «да»";
  EXPECT_EQ(text::Cp1251ToUtf8(text::Utf8ToCp1251(s)), s);
  // A character outside Windows-1251 becomes a single '?', though it takes three UTF-8 bytes here.
  EXPECT_EQ(text::Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");
  // An invalid byte and a cut-off lead byte each give one '?'.
  EXPECT_EQ(text::Utf8ToCp1251("\xFF\xD0"), "??");
}

#include "engine/chunk_matcher.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/cp1251.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"

using namespace engine;

namespace {

PatternSet Build(const std::string& query, bool case_sensitive = false,
                 CodePageChoice pages = CodePageChoice{true, true, true, true, true}) {
  PatternSet p;
  PatternOptions o;
  o.CaseSensitive = case_sensitive;
  o.Pages = pages;
  EXPECT_TRUE(BuildPatterns(query, o, p)) << query;
  return p;
}

ChunkOutcome Match(const PatternSet& p, const std::string& data, bool text_only = false) {
  auto fast = MatchChunk(p, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), text_only);
  auto ref = MatchChunkReference(p, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), text_only);
  EXPECT_EQ(fast.kind, ref.kind);
  EXPECT_EQ(fast.enc, ref.enc);
  EXPECT_EQ(fast.non_ascii_hits, ref.non_ascii_hits);
  return fast;
}

std::string Note(const ChunkOutcome& o) {
  return std::string(o.non_ascii_hits == 0 ? EncodingName(Encoding::Default) : EncodingName(o.enc));
}

}  // namespace

TEST(Patterns, BytesPerEncoding) {
  PatternSet p = Build("Кот?");
  ASSERT_EQ(p.Encodings.size(), 6u);
  const Alternative& uni = p.Encodings[0].Lines[0].Alternatives[0];
  EXPECT_EQ(p.Encodings[0].Enc, Encoding::Unicode);
  EXPECT_EQ(uni.Lower, Bytes({0x3A, 0x04, 0x3E, 0x04, 0x42, 0x04, '?', 0x00}));
  EXPECT_EQ(uni.Upper, Bytes({0x1A, 0x04, 0x1E, 0x04, 0x22, 0x04, '?', 0x00}));
  EXPECT_EQ(uni.Wild, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 0}));
  const Alternative& oem = p.Encodings[2].Lines[0].Alternatives[0];
  EXPECT_EQ(p.Encodings[2].Enc, Encoding::Oem866);
  EXPECT_EQ(oem.Lower, Bytes({0xAA, 0xAE, 0xE2, '?'}));
  EXPECT_EQ(oem.Upper, Bytes({0x8A, 0x8E, 0x92, '?'}));
  // UTF-8 comes last; its "?" may take four bytes.
  EXPECT_EQ(p.Encodings[5].Enc, Encoding::Utf8);
  EXPECT_EQ(p.Overlap, 10u);

  PatternSet sensitive = Build("Кот", true);
  EXPECT_EQ(sensitive.Encodings[1].Lines[0].Alternatives[0].Lower, W("Кот"));
  EXPECT_EQ(sensitive.Encodings[1].Lines[0].Alternatives[0].Upper, W("Кот"));

  // Marker and commas count in the overlap: '-ab,c,' is six characters.
  EXPECT_EQ(Build("x-ab,c", false, CodePageChoice{}).Overlap, 6u);
  EXPECT_EQ(Build("x-ab,c").Overlap, 12u);
}

TEST(ChunkMatcher, CodePageAndCase) {
  std::string oem_file = "... " + text::Recode(W("КОТ"), text::ToEncodingTable(text::CodePage::Oem866)) + " ...";
  CodePageChoice win_oem{true, true, false, false, false};
  auto found = Match(Build("кот", false, win_oem), oem_file);
  EXPECT_EQ(found.kind, ChunkOutcome::Match);
  EXPECT_EQ(Note(found), "OEM 866");
  EXPECT_EQ(Match(Build("кот", true, win_oem), oem_file).kind, ChunkOutcome::NoMatch);

  std::string koi_file = text::Recode(W("жёлтый"), text::ToEncodingTable(text::CodePage::Koi8r));
  auto koi = Match(Build("ЖЁЛТ"), koi_file);
  EXPECT_EQ(Note(koi), "KOI8-R");
  std::string iso_file = text::Recode(W("Пример"), text::ToEncodingTable(text::CodePage::Iso88595));
  EXPECT_EQ(Note(Match(Build("пример"), iso_file)), "ISO 8859-5");
  EXPECT_EQ(Note(Match(Build("пример"), Utf16(W("Пример")))), "Unicode");
  EXPECT_EQ(Note(Match(Build("пример"), W("ПРИМЕР"))), "Windows-1251");
}

TEST(ChunkMatcher, AsciiQueryNotes) {
  PatternSet abc = Build("abc");
  EXPECT_EQ(Note(Match(abc, "xxabcxx")), "Default");
  EXPECT_EQ(Note(Match(abc, "xx" + Utf16("ABC"))), "Unicode");
  EXPECT_EQ(Match(abc, "ab c").kind, ChunkOutcome::NoMatch);
  // A Cyrillic query that matches on ASCII bytes only is noted "Default".
  EXPECT_EQ(Note(Match(Build("кот,abc"), "..abc..")), "Default");
}

TEST(ChunkMatcher, AndOrNotAndWildcard) {
  struct Case {
    const char* query;
    const char* data;
    ChunkOutcome::Kind kind;
  } cases[] = {
      {"a,b", "only b here", ChunkOutcome::Match},
      {"cat+dog", "dog and cat", ChunkOutcome::Match},
      {"cat+dog", "cat alone", ChunkOutcome::NoMatch},
      {"cat-dog", "cat and dog", ChunkOutcome::Reject},
      {"cat-dog", "cat alone", ChunkOutcome::Match},
      {"cat-dog,cow", "cat and cow", ChunkOutcome::Reject},
      {"-dog+cat", "a cat", ChunkOutcome::Match},
      {"c?t", "the cut", ChunkOutcome::Match},
      {"c?t", "the ct", ChunkOutcome::NoMatch},
      {"a+,b", "just a", ChunkOutcome::Match},  // the empty alternative matches anywhere
      {"xyz,q?", "q", ChunkOutcome::NoMatch},   // an alternative must fit in the chunk
  };
  for (const auto& c : cases) EXPECT_EQ(Match(Build(c.query), c.data).kind, c.kind) << c.query;
}

TEST(ChunkMatcher, QuestionMarkCodeIsNotAWildcard) {
  // 'п' is the code unit U+043F, whose low byte is the code of '?': it must
  // still match only itself.
  PatternSet p = Build("пар", false, CodePageChoice{false, false, false, false, true});
  EXPECT_EQ(Match(p, Utf16(W("пар"))).kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(p, Utf16(W("жар"))).kind, ChunkOutcome::NoMatch);
  // '€' has no OEM 866 form and becomes '?' there; it matches a literal '?' only.
  PatternSet euro = Build("1€", true, CodePageChoice{false, true, false, false, false});
  EXPECT_EQ(Match(euro, "1?").kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(euro, "1x").kind, ChunkOutcome::NoMatch);
}

TEST(ChunkMatcher, TextOnlyZeroBytes) {
  PatternSet p = Build("needle");
  EXPECT_EQ(Match(p, std::string("ab\0c needle", 11), true).kind, ChunkOutcome::Reject);
  EXPECT_EQ(Match(p, std::string("ab\0c needle", 11), false).kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(p, std::string("needle \0", 8), true).kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(p, std::string("nothing\0here", 12), true).kind, ChunkOutcome::Reject);
  // In UTF-16 the NUL bytes are part of the text: a Unicode match wins
  // before the single-byte pass would meet them.
  PatternSet uni = Build("needle", false, CodePageChoice{true, true, true, true, true});
  EXPECT_EQ(Match(uni, Utf16("a needle"), true).kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(uni, Utf16("no match"), true).kind, ChunkOutcome::Reject);
}

TEST(ChunkMatcher, ManyAlternativesAndLongLines) {
  std::string query;
  for (int i = 0; i < 100; ++i) query += (i ? "," : "") + std::string("w") + std::to_string(i);
  PatternSet many = Build(query);
  EXPECT_EQ(many.Encodings[0].Lines[0].Alternatives.size(), 100u);
  EXPECT_EQ(Match(many, "... w99 ...").kind, ChunkOutcome::Match);
  EXPECT_EQ(Match(many, "... w100 ...").kind, ChunkOutcome::Match);  // w10 is inside
  EXPECT_EQ(Match(many, "... w ...").kind, ChunkOutcome::NoMatch);

  std::string longest(70000, 'z');
  PatternSet big = Build(longest);
  EXPECT_EQ(big.Overlap, kMaxOverlap);
  EXPECT_EQ(Match(big, std::string(60000, 'z')).kind, ChunkOutcome::NoMatch);
}

// The fast matcher gives the same decision, encoding and note as the plain
// comparison at every position, on random queries and data built from a
// small alphabet so that matches, near-misses, NULs and case pairs abound:
// Russian and Kazakh letters in Windows-1251, UTF-16 and UTF-8, letters of
// three and four UTF-8 bytes, cut and stray UTF-8 bytes.
TEST(ChunkMatcher, AgreesWithReferenceOnRandomInputs) {
  std::mt19937 rng(20261213);
  const std::vector<std::string> letters = {"a", "b", "A", "B", "?", "к", "К", "ё", "Ё", " ",
                                            "қ", "Қ", "є", "σ", "ς", "€", "😀"};
  std::vector<std::string> pieces = {"a", "b", "A", "B", " ", std::string("\0", 1), "\x04", "\x3A",
                                     "\x1A", "\x8A", "\xAA", "\xD0", "\xD1", "\x80", "\xE2\x82", "\xF0\x9F"};
  for (const char* l : {"кКёЁ", "қҚєσςΣ€😀"}) {
    std::string utf8 = l;
    for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
      char32_t cp;
      text::NextUtf8(utf8, i, cp, len);
      pieces.push_back(utf8.substr(i, len));
    }
  }
  for (const char* l : {"к", "К", "ё", "Ё"}) pieces.push_back(W(l));
  for (const char* l : {"к", "К"}) pieces.push_back(Utf16(W(l)));
  auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
  int matches = 0, rejects = 0, utf8_matches = 0;
  for (int round = 0; round < 6000; ++round) {
    std::string query;
    int terms = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t) query += "+-,"[rng() % 3];
      int len = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < len; ++i) query += pick(letters);
    }
    CodePageChoice pages{rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0,
                         rng() % 3 != 0};
    PatternSet p;
    PatternOptions o{rng() % 4 == 0, pages};
    if (!BuildPatterns(query, o, p)) continue;
    std::string data;
    // Mostly short chunks, some long enough for the sixteen-at-a-time path.
    int size = static_cast<int>(rng() % 4 == 0 ? 60 + rng() % 150 : rng() % 40);
    for (int i = 0; i < size; ++i) data += pick(pieces);
    const std::string& first = p.Query.Lines[0].Alternatives[0];
    if (rng() % 3 == 0) data += rng() % 2 ? first : Utf16(W(first.c_str()));
    bool text_only = rng() % 2 == 0;
    auto outcome = Match(p, data, text_only);
    matches += outcome.kind == ChunkOutcome::Match;
    utf8_matches += outcome.kind == ChunkOutcome::Match && outcome.enc == Encoding::Utf8;
    rejects += outcome.kind == ChunkOutcome::Reject;
  }
  // The generator must exercise every outcome.
  EXPECT_GT(matches, 100);
  EXPECT_GT(utf8_matches, 100);
  EXPECT_GT(rejects, 100);
}

// UTF-8 hits: case by Unicode's simple folding, "?" one letter of one to
// four bytes, malformed bytes never a letter, the note "UTF-8" (or
// "Default" for a hit of ASCII bytes).
TEST(ChunkMatcher, Utf8Letters) {
  const CodePageChoice utf8_only{false, false, false, false, false, true};
  const CodePageChoice defaults{};
  struct Case {
    const char* query;
    std::string data;
    bool case_sensitive;
    const char* note;  // "" for no match
  } cases[] = {
      {"привет", "Привет мир", false, "UTF-8"},
      {"ПРИВЕТ", "привет", false, "UTF-8"},
      {"ПРИВЕТ", "привет", true, ""},
      {"қазақ", "ҚАЗАҚ тілі", false, "UTF-8"},
      {"ёлка", "ЁЛКА", false, "UTF-8"},
      {"їжак", "ЇЖАК", false, "UTF-8"},
      {"σοφία", "ΣΟΦΊΑ", false, "UTF-8"},
      {"όσος", "ΌΣΟΣ", false, "UTF-8"},  // final sigma folds to sigma
      {"crème", "CRÈME brûlée", false, "UTF-8"},
      {"к?т", "кот", false, "UTF-8"},
      {"к?т", "к€т", false, "UTF-8"},
      {"к?т", "к😀т", false, "UTF-8"},
      {"к?т", "к\xD0т", false, ""},       // a cut letter is no letter
      {"к?т", "к\x80\x80т", false, ""},  // nor are two stray bytes
      {"??т", "ко\x80т", false, ""},
      {"?от", "кот", false, "UTF-8"},
      {"??от", "xкот", false, "UTF-8"},
      {"??от", "кот", false, ""},
      {"a?c", "aжc", false, "UTF-8"},
      {"abc", "xxabcxx", false, "Default"},
      {"кот", "\xD0\xBA\xD0\xBE\xD1", false, ""},  // cut at the end of the chunk
  };
  for (const auto& c : cases) {
    PatternSet p = Build(c.query, c.case_sensitive, defaults);
    ChunkOutcome o = Match(p, c.data);
    EXPECT_EQ(o.kind == ChunkOutcome::Match ? Note(o) : "", c.note) << c.query << " in " << c.data;
    EXPECT_EQ(Match(Build(c.query, c.case_sensitive, utf8_only), c.data).kind == ChunkOutcome::Match,
              std::string(c.note) != "")
        << c.query;
  }
  // Windows-1251 bytes that happen to spell a UTF-8 letter are found as UTF-8
  // only when they are that letter; a Windows-1251 "кот" is not UTF-8.
  EXPECT_EQ(Note(Match(Build("кот", false, defaults), W("КОТ"))), "Windows-1251");
  // A query with a letter Windows-1251 lacks matches in UTF-8 and UTF-16 only.
  PatternSet kazakh = Build("қазақ", false, CodePageChoice{true, true, true, true, true, true});
  EXPECT_EQ(Note(Match(kazakh, "ҚАЗАҚ")), "UTF-8");
  EXPECT_EQ(Note(Match(kazakh, std::string("\x9A\x04\x30\x04\x37\x04\x30\x04\x9B\x04", 10))), "Unicode");
  EXPECT_EQ(Match(kazakh, W("казак")).kind, ChunkOutcome::NoMatch);
}

TEST(ChunkMatcher, FastSearchFindsEveryPlaceInLongData) {
  // Long data exercises the sixteen-at-a-time path and its tail.
  PatternSet p = Build("Needle");
  for (std::size_t at : {0u, 1u, 15u, 16u, 17u, 31u, 1000u, 4090u}) {
    std::string data(4096, 'n');
    data.replace(at, 6, "nEEDLE");
    EXPECT_EQ(Match(p, data).kind, ChunkOutcome::Match) << at;
    data[at + 5] = 'x';
    EXPECT_EQ(Match(p, data).kind, ChunkOutcome::NoMatch) << at;
  }
}

/*
 * Checks how HexSearchTerms turns a UTF-8 query into byte terms for a view code page, and how
 * FindForward and FindBackward scan a ByteSource with those terms. Each term is a pair of byte
 * strings of one length, one for each case, and HexTermMatches compares both at a position; a '?'
 * in the query matches any byte. A search returns either a match with its offset and length or a
 * read-error flag. The last test compares both directions with a brute-force scan at several block
 * sizes, so matches that cross a block edge must still be found.
 */
#include "controls/hex_search.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/cp1251.h"
#include "text/codepages.h"

using namespace controls;

namespace {

TEST(HexSearchTerms, PiecesVariantsAndCodePages) {
  // The query splits at ',', '+' and '-' into four pieces. '-' starts a piece of its own and stays
  // in it. The first of each pair is the lower-case form and the second the upper-case form.
  auto terms = HexSearchTerms("ab,c+d-e", false, ViewCodePage::Windows1251);
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[0].first, "ab");
  EXPECT_EQ(terms[0].second, "AB");
  EXPECT_EQ(terms[3].first, "-e");  // a NOT piece is searched literally
  // A query made only of separators gives no terms, so a search with it has nothing to match.
  EXPECT_TRUE(HexSearchTerms("+,-", false, ViewCodePage::Windows1251).empty());

  // The query is UTF-8; the single-byte pages get it through Windows-1251.
  terms = HexSearchTerms("Кот", true, ViewCodePage::Oem866);
  ASSERT_EQ(terms.size(), 1u);
  // Case-sensitive terms carry the same bytes on both sides of the pair.
  EXPECT_EQ(terms[0].first, text::Recode(W("Кот"), text::ToEncodingTable(text::CodePage::Oem866)));
  EXPECT_EQ(terms[0].second, terms[0].first);

  terms = HexSearchTerms("Ёж", false, ViewCodePage::Unicode);
  ASSERT_EQ(terms.size(), 1u);
  // The Unicode view searches UTF-16 little-endian bytes, lower case first and upper case second.
  EXPECT_EQ(terms[0].first, Bytes({0x51, 0x04, 0x36, 0x04}));
  EXPECT_EQ(terms[0].second, Bytes({0x01, 0x04, 0x16, 0x04}));

  // A UTF-8 view page searches the UTF-8 bytes, lower and upper case by
  // Unicode's mappings: Kazakh letters too.
  terms = HexSearchTerms("Қаз", false, ViewCodePage::Utf8);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].first, "қаз");
  EXPECT_EQ(terms[0].second, "ҚАЗ");
  // A letter Windows-1251 lacks leaves the piece out of a single-byte page
  // (it is never taken for "?"), and only that piece.
  terms = HexSearchTerms("қаз,кот", false, ViewCodePage::Windows1251);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].first, W("кот"));
}

TEST(HexSearch, Utf8ViewFindsKazakhAndRussianLettersInAnyCase) {
  // Some bytes come before the text, so the match offsets shown below are byte offsets into the
  // file, not letter counts.
  const std::string file = "x \xEF\xBB\xBF" + std::string("ҚАЗАҚ тілі, Русский язык");
  MemoryByteSource src(file);
  auto terms = HexSearchTerms("қазақ,русский", false, ViewCodePage::Utf8);
  const auto kazakh = FindForward(src, 0, terms).match;
  ASSERT_TRUE(kazakh);
  EXPECT_EQ(file.substr(static_cast<std::size_t>(kazakh->offset), static_cast<std::size_t>(kazakh->length)), "ҚАЗАҚ");
  // Starting one byte past the first match skips it and reaches the next term's match.
  const auto russian = FindForward(src, kazakh->offset + 1, terms).match;
  ASSERT_TRUE(russian);
  EXPECT_EQ(file.substr(static_cast<std::size_t>(russian->offset), static_cast<std::size_t>(russian->length)), "Русский");
  // Case-sensitive, the upper-case Kazakh word is not "қазақ".
  terms = HexSearchTerms("қазақ", true, ViewCodePage::Utf8);
  EXPECT_FALSE(FindForward(src, 0, terms).match);
}

TEST(HexSearch, CaseInsensitiveFindsUpperCaseBytes) {
  MemoryByteSource src("xxABxx");
  const auto terms = HexSearchTerms("ab", false, ViewCodePage::Windows1251);
  EXPECT_EQ(FindForward(src, 0, terms).match, (HexMatch{2, 2}));
  EXPECT_FALSE(FindForward(src, 3, terms).match);
  // Searching backward from 6 finds the match at 2, which ends at 4; from 3 the same match would
  // end past the cursor.
  EXPECT_EQ(FindBackward(src, 6, terms).match, (HexMatch{2, 2}));
  EXPECT_FALSE(FindBackward(src, 3, terms).match);  // must end at or before the cursor
}

TEST(HexSearch, QuestionMarkMatchesAnyByte) {
  // Zero and 0xFF both fill the '?' slot, so every a-any-c run matches.
  MemoryByteSource src(Bytes({'a', 0x00, 'c', 'a', 0xFF, 'c'}));
  const auto terms = HexSearchTerms("a?c", true, ViewCodePage::Windows1251);
  EXPECT_EQ(FindForward(src, 0, terms).match, (HexMatch{0, 3}));
  EXPECT_EQ(FindForward(src, 1, terms).match, (HexMatch{3, 3}));
}

TEST(HexSearch, ShortTermAtTheVeryEndIsFound) {
  // A longer term in the query does not hide a short one in the last bytes.
  MemoryByteSource src("....z");
  // "longterm" can never fit in five bytes. The one-byte term must still be tried up to the last
  // offset, 4, in both directions.
  const auto terms = HexSearchTerms("longterm,z", true, ViewCodePage::Windows1251);
  EXPECT_EQ(FindForward(src, 0, terms).match, (HexMatch{4, 1}));
  EXPECT_EQ(FindBackward(src, 5, terms).match, (HexMatch{4, 1}));
}

TEST(HexSearch, UnicodeViewFindsUtf16Text) {
  MemoryByteSource src("\xFF\xFE" + Utf16(W("Это Ёжик")));
  const auto terms = HexSearchTerms("ёжик", false, ViewCodePage::Unicode);
  // Offset 10 is the 2-byte mark plus the four UTF-16 units of "Это " (8 bytes). Length 8 is four
  // units of two bytes each.
  EXPECT_EQ(FindForward(src, 0, terms).match, (HexMatch{10, 8}));
}

// Reading fails past a given offset.
class FailingSource : public ByteSource {
 public:
  std::int64_t Size() override { return 1000; }
  // Every read at a non-negative offset returns -1. Both directions must report this rather than
  // return "no match".
  std::int64_t ReadAt(std::int64_t offset, void*, std::size_t) override { return offset >= 0 ? -1 : 0; }
};

TEST(HexSearch, ReadErrorsAreReported) {
  FailingSource src;
  const auto terms = HexSearchTerms("a", true, ViewCodePage::Windows1251);
  EXPECT_TRUE(FindForward(src, 0, terms).read_error);
  EXPECT_TRUE(FindBackward(src, 1000, terms).read_error);
}

TEST(HexSearch, AgreesWithAPlainReferenceAcrossBlockEdges) {
  std::mt19937 rng(5);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 200);
    // File bytes come from a, b, A, B, a literal '?' and a zero byte. The index never reaches the
    // literal's terminator.
    for (int i = 0; i < n; ++i) bytes += "abAB?\x00"[rng() % 6];
    std::string query;
    const int count = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < count; ++t) {
      if (t) query += ',';
      const int len = 1 + static_cast<int>(rng() % 6);
      for (int i = 0; i < len; ++i) query += "ab?"[rng() % 3];
    }
    const auto terms = HexSearchTerms(query, rng() % 2, ViewCodePage::Windows1251);
    // The cursor may lie anywhere from 0 to n inclusive; n means past the last byte.
    const std::int64_t at = n ? static_cast<std::int64_t>(rng() % (n + 1)) : 0;
    auto matches = [&](std::int64_t p, const HexTerm& t) {
      return p + static_cast<std::int64_t>(t.first.size()) <= n &&
             HexTermMatches(reinterpret_cast<const std::uint8_t*>(bytes.data()) + p, t);
    };
    std::optional<HexMatch> forward, backward;
    for (std::int64_t p = at; p < n && !forward; ++p)
      for (const auto& t : terms)
        if (matches(p, t)) {
          forward = HexMatch{p, static_cast<std::int64_t>(t.first.size())};
          break;
        }
    // The reference backward scan keeps only terms that end at or before the cursor, and takes the
    // nearest start below it.
    for (std::int64_t p = at - 1; p >= 0 && !backward; --p)
      for (const auto& t : terms)
        if (p + static_cast<std::int64_t>(t.first.size()) <= at && matches(p, t)) {
          backward = HexMatch{p, static_cast<std::int64_t>(t.first.size())};
          break;
        }
    // A block of 1 byte puts every multi-byte match across block edges. 65536 holds any file here
    // in one block.
    for (std::size_t block : {1u, 7u, 13u, 64u, 65536u}) {
      MemoryByteSource src(bytes);
      EXPECT_EQ(FindForward(src, at, terms, block).match, forward) << query << " block " << block;
      EXPECT_EQ(FindBackward(src, at, terms, block).match, backward) << query << " block " << block;
    }
  }
}

}  // namespace

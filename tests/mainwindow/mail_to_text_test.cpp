/*
 * Checks the conversion of stored mail and news articles into shown text. The one-argument
 * EmlToText drops the header block up to the first truly empty line, and NewsToText keeps the last
 * N lines named by a leading "Lines:" header; both give CRLF line ends. The two-argument forms
 * return a MailText, whose text holds the result and whose declared holds a code page. With the
 * flag set, they decode transfer encodings, charsets and encoded words, pick text parts out of
 * multiparts, stop at a nesting bound and repair malformed UTF-8.
 */
#include "mainwindow/mail_to_text.h"

#include <gtest/gtest.h>

#include <string>

using mainwindow::EmlToText;
using mainwindow::NewsToText;

namespace {

// The name becomes the gtest parameter name through the lambda given to INSTANTIATE_TEST_SUITE_P,
// so it must be a valid identifier and unique within its table.
struct MailCase {
  const char* name;
  std::string source;
  std::string expected;
};

class EmlCases : public testing::TestWithParam<MailCase> {};
// The plain overload returns a std::string compared byte for byte, so CR/LF form and the closing
// CRLF both count.
TEST_P(EmlCases, Converts) { EXPECT_EQ(EmlToText(GetParam().source), GetParam().expected); }

// Only a line that is truly empty ends the headers: a line of blanks does not. When the first
// empty line is also the last, nothing follows it and the whole source comes back. Lone CR and
// lone LF each become CRLF, and any non-empty result ends in CRLF even where the source did not.
const MailCase kEml[] = {
    {"HeadersCut", "From: a\r\nTo: b\r\n\r\none\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n"},
    {"BareLineFeedsAndCarriageReturns", "From: a\n\nbody\rnext", "body\r\nnext\r\n"},
    {"OnlyEmptyLineIsLast", "From: a\r\nTo: b\r\n\r\n", "From: a\r\nTo: b\r\n\r\n"},
    {"NoEmptyLine", "just\r\ntext", "just\r\ntext\r\n"},
    {"BlankHeaderLineIsNotTheSeparator", "From: a\r\n   \r\nX: y\r\n\r\nbody", "body\r\n"},
    // Transfer encodings and charsets are not decoded: the body is as stored.
    {"QuotedPrintableKept",
     "Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n=F0=D2=C9=D7=C5=D4=\r\n",
     "=F0=D2=C9=D7=C5=D4=\r\n"},
    {"Base64Kept", "Content-Transfer-Encoding: base64\r\n\r\n0J/RgNC40LLQtdGC\r\n", "0J/RgNC40LLQtdGC\r\n"},
    {"BrokenMimeKept", "Content-Type: multipart/mixed; boundary=\"\r\n\r\n--\r\n--x--\r\n\x01\x02", "--\r\n--x--\r\n\x01\x02\r\n"},
    {"Empty", "", ""},
};
// The fourth argument names each instance after its case, so a failure reports, for example,
// Eml/EmlCases.Converts/NoEmptyLine.
INSTANTIATE_TEST_SUITE_P(Eml, EmlCases, testing::ValuesIn(kEml),
                         [](const testing::TestParamInfo<MailCase>& p) { return p.param.name; });

class NewsCases : public testing::TestWithParam<MailCase> {};
TEST_P(NewsCases, Converts) { EXPECT_EQ(NewsToText(GetParam().source), GetParam().expected); }

// The result is the last N lines of the article, headers included. For "Subject: s", "Lines: 2",
// "", "a", "b", the last two lines are a and b. In FirstHeaderWins the article has four lines and
// the first header says 1, giving "b". A count that is missing, malformed, negative, overflowing
// or larger than the article leaves the whole article.
const MailCase kNews[] = {
    {"LinesHeaderCounts", "Subject: s\r\nLines: 2\r\n\r\na\r\nb\r\n", "a\r\nb\r\n"},
    {"LeadingBlanksAllowed", "Lines:    1\r\nx\r\ny", "y\r\n"},
    {"CountLargerThanArticle", "Lines: 99\r\n\r\na\r\nb", "Lines: 99\r\n\r\na\r\nb\r\n"},
    {"NotANumber", "Lines: x\r\n\r\na\r\nb", "Lines: x\r\n\r\na\r\nb\r\n"},
    {"LowerCaseHeaderIgnored", "lines: 2\r\n\r\na\r\nb", "lines: 2\r\n\r\na\r\nb\r\n"},
    {"TrailingBlanksAreNotANumber", "Lines: 2 \r\n\r\na\r\nb", "Lines: 2 \r\n\r\na\r\nb\r\n"},
    {"FirstHeaderWins", "Lines: 1\r\nLines: 3\r\na\r\nb", "b\r\n"},
    {"ZeroShowsNothing", "Lines: 0\r\n\r\na", ""},
    // A negative count cannot be met by deleting lines: the article is shown whole.
    {"NegativeCountShowsWhole", "Lines: -3\r\n\r\na", "Lines: -3\r\n\r\na\r\n"},
    {"HugeCountShowsWhole", "Lines: 99999999999999999999999\r\na", "Lines: 99999999999999999999999\r\na\r\n"},
    {"NoHeader", "a\nb", "a\r\nb\r\n"},
};
INSTANTIATE_TEST_SUITE_P(News, NewsCases, testing::ValuesIn(kNews),
                         [](const testing::TestParamInfo<MailCase>& p) { return p.param.name; });

}  // namespace

#include "mainwindow/mime_text.h"
#include "tests/support/cp1251.h"
#include "text/codepages.h"

namespace {

using controls::ViewCodePage;
using mainwindow::MailText;

TEST(MimeText, TransferEncodings) {
  // Expected behaviour: =3D becomes '=' and other escapes pass through as raw bytes. Both "=\r\n"
  // and "= \r\n" are soft breaks that join lines. The invalid "=ZZ" is kept as written, and a lone
  // '=' at the end is dropped.
  EXPECT_EQ(mainwindow::DecodeQuotedPrintable("a=3Db =C3=A9=\r\nsoft= \r\nend =ZZ="), "a=b \xC3\xA9soft" "end =ZZ");
  // Line breaks inside Base64 input are skipped rather than ending the decode.
  EXPECT_EQ(mainwindow::DecodeBase64("0J/R\r\ngA==\r\n"), "Пр");
  EXPECT_EQ(mainwindow::DecodeBase64("YQ"), "a");     // padding left out
  EXPECT_EQ(mainwindow::DecodeBase64("!!"), "");      // nothing of the alphabet
}

TEST(MimeText, EncodedWordsInHeaderLines) {
  const struct {
    const char* line;
    std::string utf8;
  } cases[] = {
      {"Subject: =?utf-8?B?0KHTmdC70LXQvA==?=", "Subject: Сәлем"},
      {"Subject: =?koi8-r?Q?=F0=D2=C9=D7=C5=D4_=CD=C9=D2?=", "Subject: Привет мир"},
      {"Subject: =?windows-1251?q?=CA=EE=F2?= =?UTF-8?b?0LjQug==?= x", "Subject: Котик x"},  // the blank between two goes
      {"To: =?iso-8859-1?Q?caf=E9?=", "To: café"},
      {"Odd: =?utf-8?X?abc?= =?broken", "Odd: =?utf-8?X?abc?= =?broken"},  // not encoded words: kept
  };
  // Every line is decoded with Windows1251 passed as the view code page. The expectations show
  // several things: B and Q are accepted in either case, '_' in a Q word gives a space, and an
  // unknown encoding letter or an unterminated word stays literal.
  for (const auto& c : cases) EXPECT_EQ(mainwindow::DecodeEncodedWords(c.line, ViewCodePage::Windows1251), c.utf8) << c.line;
}

TEST(MimeText, MessagesShowTheirTextParts) {
  // koi holds the word recoded through the KOI8-R encoding table, so the eight-bit cases carry raw
  // single-byte text rather than UTF-8.
  const std::string koi = text::Recode(W("Привет"), text::ToEncodingTable(text::CodePage::Koi8r));
  const struct {
    const char* name;
    std::string mail;
    std::string shown;
  } cases[] = {
      {"quoted-printable koi8-r",
       "Content-Type: text/plain; charset=koi8-r\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
       "=F0=D2=C9=D7=C5=D4, =\r\n=CD=C9=D2\r\n",
       "Привет, мир\r\n"},
      {"alternative: the plain part only",
       "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
       "Қала\r\n--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Қала</p>\r\n--b--\r\n",
       "Қала\r\n"},
      {"html alone, turned into text",
       "Content-Type: text/html; charset=\"windows-1251\"\r\n\r\n<b>" + W("Кот") + "</b>&amp;\r\n",
       "Кот& \r\n"},
      {"nested message and two charsets",
       "Content-Type: multipart/mixed; boundary=\"o\"\r\n\r\n--o\r\nContent-Type: message/rfc822\r\n\r\n"
       "Subject: x\r\nContent-Type: text/plain; charset=koi8-r\r\n\r\n" + koi + "\r\n--o\r\n"
       "Content-Type: text/plain; charset=utf-8\r\n\r\nСәлем\r\n--o--\r\n",
       "Привет\r\n\r\nСәлем\r\n"},
      {"no charset: guessed", "Content-Transfer-Encoding: 8bit\r\nContent-Type: text/plain\r\n\r\n" + koi + " " + koi + "\r\n",
       "Привет Привет\r\n"},
  };
  // Across these five mails several behaviours show. An alternative shows only its plain part.
  // HTML loses its tags, turns &amp; into '&' and turns its line end into a blank. A nested
  // message/rfc822 hides its own headers, and separate parts are joined by an empty line.
  for (const auto& c : cases) {
    const MailText m = EmlToText(c.mail, true);
    EXPECT_EQ(m.text, c.shown) << c.name;
    // Every one of these MIME mails is expected to report Utf8 as declared.
    EXPECT_EQ(m.declared, ViewCodePage::Utf8) << c.name;
  }
}

// With the flag false the text equals the plain one-argument result and declared is empty. With
// the flag true, encoded words are decoded even in the body.
TEST(MimeText, PlainMessagesKeepThePlainForm) {
  // No MIME header: the plain form, and nothing declared.
  const std::string mail = "From: a\r\n\r\nbody =?utf-8?B?0JY=?=\r\n";
  EXPECT_EQ(EmlToText(mail, false).text, EmlToText(mail));
  EXPECT_FALSE(EmlToText(mail, false).declared);
  // Encoded words among the lines shown are decoded when charsets are.
  EXPECT_EQ(EmlToText(mail, true).text, "body Ж\r\n");
  EXPECT_EQ(EmlToText(mail, true).declared, ViewCodePage::Utf8);
  // A news article whose header names a MIME body shows the decoded body.
  const std::string news = "Lines: 1\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n0JY=\r\n";
  EXPECT_EQ(NewsToText(news, true).text, "Ж\r\n");
}

TEST(MimeText, DeepNestingEndsAndNothingIsInvented) {
  // Each level a multipart of its own boundary holding the next.
  auto level = [](int depth, const std::string& inner) {
    const std::string b = "b" + std::to_string(depth);
    return "Content-Type: multipart/mixed; boundary=" + b + "\r\n\r\n--" + b + "\r\n" + inner + "\r\n--" + b + "--\r\n";
  };
  auto nested = [&](int levels) {
    std::string mail = "Content-Type: text/plain\r\n\r\ndeep";
    // The loop wraps from the innermost level outwards: for 3 levels i takes 2, 1, 0, so boundary
    // b0 is outermost.
    for (int i = levels; i-- > 0;) mail = level(i, mail);
    return mail;
  };
  EXPECT_NE(EmlToText(nested(3), true).text.find("deep"), std::string::npos);
  // The bound lies somewhere between 3 and 50 levels; past it the inner text is left out rather
  // than shown wrongly.
  EXPECT_EQ(EmlToText(nested(50), true).text.find("deep"), std::string::npos);  // past the nesting bound
}

}  // namespace

namespace {

TEST(MimeText, Utf8ThatIsCutOrMalformedBecomesWellFormed) {
  // A part of an unknown charset, guessed as UTF-8, and an HTML part that
  // declares UTF-8 over bytes that are not: the text stays well-formed UTF-8.
  const std::string mail =
      "Content-Type: multipart/mixed; boundary=a\r\n\r\n--a\r\nContent-Type: text/plain; charset=x-unknown\r\n\r\n"
      "Сәлем\r\n--a\r\nContent-Type: text/html\r\n\r\n<meta charset=utf-8>a\xFF" "b\r\n--a--\r\n";
  const std::string shown = EmlToText(mail, true).text;
  // The byte 0xFF under a UTF-8 declaration becomes the replacement sequence EF BF BD. The two
  // parts are separated by an empty line, and the HTML line end becomes a blank as in the earlier
  // HTML case.
  EXPECT_EQ(shown, "Сәлем\r\n\r\na\xEF\xBF\xBD" "b \r\n");
}

}  // namespace

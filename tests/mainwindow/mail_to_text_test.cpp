#include "mainwindow/mail_to_text.h"

#include <gtest/gtest.h>

#include <string>

using mainwindow::EmlToText;
using mainwindow::NewsToText;

namespace {

struct MailCase {
  const char* name;
  std::string source;
  std::string expected;
};

class EmlCases : public testing::TestWithParam<MailCase> {};
TEST_P(EmlCases, Converts) { EXPECT_EQ(EmlToText(GetParam().source), GetParam().expected); }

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
INSTANTIATE_TEST_SUITE_P(Eml, EmlCases, testing::ValuesIn(kEml),
                         [](const testing::TestParamInfo<MailCase>& p) { return p.param.name; });

class NewsCases : public testing::TestWithParam<MailCase> {};
TEST_P(NewsCases, Converts) { EXPECT_EQ(NewsToText(GetParam().source), GetParam().expected); }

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

#include "mainwindow/view_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/cp1251.h"
#include "tests/support/temp_dir.h"
#include "text/codepages.h"

using namespace mainwindow;

namespace {

TEST(DecodeUtf16, UnitsOfTheCases) {
  // 'Aё' after a byte-order mark.
  EXPECT_EQ(DecodeUtf16(Bytes({0xFF, 0xFE, 0x41, 0x00, 0x51, 0x04})), W("Aё"));
  // CR gives CR LF, LF is dropped, TAB stays.
  EXPECT_EQ(DecodeUtf16(Bytes({'a', 0, 13, 0, 10, 0, 9, 0, 'b', 0})), "a\r\n\tb");
  // Ё, А, я; U+0402 gives nothing, U+040A and U+0450 blanks from the table.
  EXPECT_EQ(DecodeUtf16(Bytes({0x01, 0x04, 0x10, 0x04, 0x4F, 0x04, 0x02, 0x04})), W("ЁАя"));
  EXPECT_EQ(DecodeUtf16(Bytes({0x0A, 0x04, 0x50, 0x04})), "  ");
  // Controls and characters of other blocks give nothing.
  EXPECT_EQ(DecodeUtf16(Bytes({0x07, 0x00, 0x41, 0x01, 'z', 0x00})), "z");
  // An odd start falls into step.
  EXPECT_EQ(DecodeUtf16(Bytes({0x00, 'h', 0x00, 'i', 0x00})), "hi");
  EXPECT_EQ(DecodeUtf16(""), "");
  EXPECT_EQ(DecodeUtf16("A"), "");
}

TEST(DecodeUtf16, BlocksGiveTheSameTextAsOneBlock) {
  std::string cp1251;
  std::mt19937 rng(7);
  const std::string letters = W("Съешь же ещё этих мягких французских булок, да выпей чаю. ЁёQuick brown fox\r\n\t");
  for (int i = 0; i < 5000; ++i) cp1251 += letters[rng() % letters.size()];
  const std::string bytes = Utf16(cp1251);
  const std::string whole = DecodeUtf16(bytes, bytes.size() + 10);
  for (std::size_t block : {2u, 3u, 4u, 5u, 7u, 64u, 1001u, 65536u}) {
    EXPECT_EQ(DecodeUtf16(bytes, block), whole) << block;
    EXPECT_EQ(DecodeUtf16("\xFF" + bytes, block), whole) << "odd start, block " << block;
  }
}

TEST(DecodeUtf16, FileMatchesMemoryAcrossBlocks) {
  TempDir dir;
  std::string cp1251;
  for (int i = 0; i < 40000; ++i) cp1251 += static_cast<char>(i % 7 == 0 ? '\r' : 0xC0 + i % 64);
  const std::string bytes = "\xFF\xFE" + Utf16(cp1251);
  const std::string path = dir.Write("u.txt", bytes);
  std::string out;
  ASSERT_TRUE(DecodeUtf16File(path, out));
  EXPECT_EQ(out, DecodeUtf16(bytes));
  ASSERT_TRUE(DecodeUtf16File(path, out, 999));
  EXPECT_EQ(out, DecodeUtf16(bytes));
  EXPECT_FALSE(DecodeUtf16File(dir.Join("missing"), out));
}

TEST(PlainLoader, ControlBytesBecomeBlanks) {
  TempDir dir;
  std::string bytes = Bytes({'a', 0x00, 'b', 0x1B, '\t', '\r', '\n', 0x7F, 0xFF});
  const std::string path = dir.Write("c.txt", bytes);
  std::string out;
  ASSERT_TRUE(LoadPlainText(path, out));
  EXPECT_EQ(out, Bytes({'a', ' ', 'b', ' ', '\t', '\r', '\n', 0x7F, 0xFF}));
}

TEST(PlainLoader, ReadsAcrossBlocksAndMissingFileFails) {
  TempDir dir;
  std::string bytes(3 * kViewBlockSize + 17, 'x');
  bytes.back() = 'y';
  std::string out;
  ASSERT_TRUE(LoadPlainText(dir.Write("big.txt", bytes), out));
  EXPECT_EQ(out, bytes);
  EXPECT_FALSE(LoadPlainText(dir.Join("missing"), out));
  EXPECT_TRUE(out.empty());
}

TEST(FormatHead, ReadsAtMostAHundredBytesAndRecordsFailures) {
  TempDir dir;
  ErrorLines errors;
  EXPECT_EQ(ReadFormatHead(dir.Write("h", std::string(500, 'h')), errors), std::string(100, 'h'));
  EXPECT_EQ(ReadFormatHead(dir.Write("s", "<html>"), errors), "<html>");
  EXPECT_TRUE(errors.empty());
  const std::string missing = dir.Join("gone.htm");
  EXPECT_EQ(ReadFormatHead(missing, errors), "");
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для определения фармата:"), missing, ""}));
}

class FakeRtf : public RichTextReader {
 public:
  std::string result;
  std::string asked;
  std::string PlainText(const std::string& rtf) override {
    asked = rtf;
    return result;
  }
};

struct LoadFixture : testing::Test {
  TempDir dir;
  ErrorLines errors;
  FakeRtf rtf;
  ViewedText Load(ViewFormat f, const std::string& name, const std::string& bytes, std::string_view page,
                  ViewCodePage current = ViewCodePage::Windows1251) {
    return LoadViewText(f, dir.Write(name, bytes), page, current, &rtf, errors);
  }
};

TEST_F(LoadFixture, TextGuessesAndRecodesTheCodePage) {
  const std::string win = W("Мама мыла раму около окна.");
  const std::string koi = text::Recode(win, text::ToEncodingTable(text::CodePage::Koi8r));
  ViewedText v = Load(ViewFormat::Text, "k.txt", koi, "");
  EXPECT_EQ(v.text, win);
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
  EXPECT_EQ(v.panel_format, ViewFormat::Text);
  // The row's note names the code page: no guessing.
  v = Load(ViewFormat::Text, "k.txt", koi, "Windows-1251");
  EXPECT_EQ(v.text, koi);
  EXPECT_EQ(v.code_page, ViewCodePage::Windows1251);
  // "0" keeps the ticked code page.
  const std::string oem = text::Recode(win, text::ToEncodingTable(text::CodePage::Oem866));
  v = Load(ViewFormat::Text, "o.txt", oem, "0", ViewCodePage::Oem866);
  EXPECT_EQ(v.text, win);
  EXPECT_EQ(v.code_page, ViewCodePage::Oem866);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LoadFixture, UnicodeDecodesOnlyWithTheUnicodeName) {
  const std::string bytes = "\xFF\xFE" + Utf16(W("Ёлка\r"));
  ViewedText v = Load(ViewFormat::Text, "u.txt", bytes, "Unicode");
  EXPECT_EQ(v.text, W("Ёлка\r\n"));
  EXPECT_EQ(v.code_page, ViewCodePage::Unicode);
  // Choosing the text format again while Unicode is ticked ("0") shows the
  // plain loader's bytes, unrecoded.
  v = Load(ViewFormat::Text, "u.txt", bytes, "0", ViewCodePage::Unicode);
  std::string plain = bytes;
  BlankControlBytes(plain);
  EXPECT_EQ(v.text, plain);
  EXPECT_EQ(v.code_page, ViewCodePage::Unicode);
}

TEST_F(LoadFixture, ConvertedFormats) {
  ViewedText v = Load(ViewFormat::Html, "p.htm", "<p>Hi&amp;bye</p>", "");
  EXPECT_EQ(v.text, "\r\nHi&bye\r\n\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::Html);
  v = Load(ViewFormat::EMail, "m.eml", "From: a\r\n\r\nbody", "");
  EXPECT_EQ(v.text, "body\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::EMail);
  v = Load(ViewFormat::News, "n.nws", "Lines: 1\r\n\r\nbody", "");
  EXPECT_EQ(v.text, "body\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::News);
}

TEST_F(LoadFixture, MailCharsetHeaderDoesNotChooseTheCodePage) {
  // The body is KOI8-R whatever the header says; the guess looks at the text.
  const std::string body = text::Recode(W("Привет, как дела? Всё хорошо, спасибо."), text::ToEncodingTable(text::CodePage::Koi8r));
  ViewedText v = Load(ViewFormat::EMail, "m.eml", "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body, "");
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
  EXPECT_EQ(v.text, W("Привет, как дела? Всё хорошо, спасибо.\r\n"));
}

TEST_F(LoadFixture, RtfGoesThroughTheReaderAndFallsBackToPlainText) {
  rtf.result = "Para one\r\nPara two";
  ViewedText v = Load(ViewFormat::Rtf, "d.rtf", "{\\rtf1\\ansi Para one\\par Para two}", "Windows-1251");
  EXPECT_EQ(v.text, "Para one\r\nPara two");
  EXPECT_EQ(v.panel_format, ViewFormat::Rtf);
  EXPECT_EQ(rtf.asked, "{\\rtf1\\ansi Para one\\par Para two}");
  // The control rejects the file: its source is shown as text.
  rtf.result.clear();
  v = Load(ViewFormat::Rtf, "d.rtf", "{\\rtf1 broken", "Windows-1251");
  EXPECT_EQ(v.text, "{\\rtf1 broken");
  EXPECT_EQ(v.panel_format, ViewFormat::Text);
}

TEST_F(LoadFixture, RtfLargerThanTheLimitIsNotHandedToTheReader) {
  std::string out;
  const std::string path = dir.Write("big.rtf", "{\\rtf1 0123456789}");
  EXPECT_TRUE(ReadRtfSource(path, out, 18));
  EXPECT_EQ(out, "{\\rtf1 0123456789}");
  EXPECT_FALSE(ReadRtfSource(path, out, 17));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ReadRtfSource(dir.Join("gone.rtf"), out));
  // A file far larger than memory (sparse): the reader is not asked, the
  // plain loader cannot hold it either and says so in the error list.
  const std::string huge = dir.Write("huge.rtf", "{\\rtf1\\ ");
  std::error_code ec;
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 40, ec);
  // The Windows C runtime's resize stops at 2 GB; the window tests grow
  // such a file through Win32 instead.
  if (ec) GTEST_SKIP() << "no sparse file of 1 TiB through std::filesystem here: " << ec.message();
  rtf.asked = "untouched";
  ViewedText v = LoadViewText(ViewFormat::Rtf, huge, "Windows-1251", ViewCodePage::Windows1251, &rtf, errors);
  EXPECT_EQ(rtf.asked, "untouched");
  EXPECT_EQ(v.text, "");
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (HEX):"), huge, ""}));
}

TEST_F(LoadFixture, VanishedFileWritesTheRecordAndShowsNothing) {
  const std::string missing = dir.Join("gone.txt");
  ViewedText v = LoadViewText(ViewFormat::Text, missing, "", ViewCodePage::Oem866, &rtf, errors);
  EXPECT_EQ(v.text, "");
  EXPECT_EQ(v.code_page, ViewCodePage::Windows1251);  // the guess of an empty text
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (HEX):"), missing, ""}));
  errors.clear();
  v = LoadViewText(ViewFormat::Text, missing, "Unicode", ViewCodePage::Oem866, &rtf, errors);
  EXPECT_EQ(v.text, "");
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (Text):"), missing, "", W("Открытие для просмотра (HEX):"),
                               missing, ""}));
}

TEST(ConvertViewText, BinaryAsEveryFormatNeverFails) {
  std::string binary;
  std::mt19937 rng(3);
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(rng());
  for (auto f : {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News, ViewFormat::Html, ViewFormat::Rtf})
    for (const char* page : {"", "Unicode", "KOI8-R", "0"}) {
      ViewedText v = ConvertViewText(f, binary, page, ViewCodePage::Windows1251);
      EXPECT_EQ(v.text.find('\0'), std::string::npos) << FormatItemName(f) << " " << page;
    }
}

}  // namespace

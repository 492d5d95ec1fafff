#include "mainwindow/view_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/cp1251.h"
#include "tests/support/temp_dir.h"
#include "text/codepages.h"
#include "text/unicode_text.h"

using namespace mainwindow;

namespace {

// The view's text is UTF-16: what a Windows-1251 text and a UTF-8 text give.
std::u16string C(const std::string& cp1251) { return text::Cp1251ToUtf16(cp1251); }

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
  EXPECT_EQ(v.text, C(win));
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
  EXPECT_EQ(v.panel_format, ViewFormat::Text);
  // The row's note names the code page: no guessing.
  v = Load(ViewFormat::Text, "k.txt", koi, "Windows-1251");
  EXPECT_EQ(v.text, C(koi));
  EXPECT_EQ(v.code_page, ViewCodePage::Windows1251);
  // "0" keeps the ticked code page.
  const std::string oem = text::Recode(win, text::ToEncodingTable(text::CodePage::Oem866));
  v = Load(ViewFormat::Text, "o.txt", oem, "0", ViewCodePage::Oem866);
  EXPECT_EQ(v.text, C(win));
  EXPECT_EQ(v.code_page, ViewCodePage::Oem866);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LoadFixture, UnicodeDecodesOnlyWithTheUnicodeName) {
  const std::string bytes = "\xFF\xFE" + Utf16(W("Ёлка\r"));
  ViewedText v = Load(ViewFormat::Text, "u.txt", bytes, "Unicode");
  EXPECT_EQ(v.text, u"Ёлка\r\n");
  EXPECT_EQ(v.code_page, ViewCodePage::Unicode);
  // Choosing the text format again while Unicode is ticked ("0") shows the
  // plain loader's bytes, unrecoded.
  v = Load(ViewFormat::Text, "u.txt", bytes, "0", ViewCodePage::Unicode);
  std::string plain = bytes;
  BlankControlBytes(plain);
  EXPECT_EQ(v.text, C(plain));
  EXPECT_EQ(v.code_page, ViewCodePage::Unicode);
}

TEST_F(LoadFixture, ConvertedFormats) {
  ViewedText v = Load(ViewFormat::Html, "p.htm", "<p>Hi&amp;bye</p>", "");
  EXPECT_EQ(v.text, u"\r\nHi&bye\r\n\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::Html);
  v = Load(ViewFormat::EMail, "m.eml", "From: a\r\n\r\nbody", "");
  EXPECT_EQ(v.text, u"body\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::EMail);
  v = Load(ViewFormat::News, "n.nws", "Lines: 1\r\n\r\nbody", "");
  EXPECT_EQ(v.text, u"body\r\n");
  EXPECT_EQ(v.panel_format, ViewFormat::News);
}

TEST_F(LoadFixture, MailPartsAreDecodedFromTheirCharsets) {
  const std::string koi = text::Recode(W("Привет, как дела? Всё хорошо, спасибо."), text::ToEncodingTable(text::CodePage::Koi8r));
  // The declared charset decides; the text becomes UTF-8 and is shown so.
  ViewedText v = Load(ViewFormat::EMail, "m.eml", "Content-Type: text/plain; charset=koi8-r\r\n\r\n" + koi, "");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.text, u"Привет, как дела? Всё хорошо, спасибо.\r\n");
  // A label the bytes contradict (not UTF-8 at all) gives way to the guess.
  v = Load(ViewFormat::EMail, "m.eml", "Content-Type: text/plain; charset=utf-8\r\n\r\n" + koi, "");
  EXPECT_EQ(v.text, u"Привет, как дела? Всё хорошо, спасибо.\r\n");
  // A code page named by the row (or chosen by hand) is taken as it is: the
  // transfer encoding is still undone, the charset is not applied.
  v = Load(ViewFormat::EMail, "m.eml",
           "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
           "=CB=CF=D4 =\r\nok\r\n",
           "KOI8-R");
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
  EXPECT_EQ(v.text, u"кот ok\r\n");
}

TEST_F(LoadFixture, Base64Utf8MailIsShownAsReadableText) {
  // "Сәлем, әлем! Привет, мир!" in UTF-8, base64, in a multipart beside an
  // attachment; the Subject an encoded word.
  const std::string mail =
      "From: =?utf-8?B?0JDQuNCz0q/Qu9GM?= <a@b.kz>\r\n"
      "Subject: =?koi8-r?Q?=F0=D2=C9=D7=C5=D4?=\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"XYZ\"\r\n"
      "\r\n"
      "preamble\r\n"
      "--XYZ\r\n"
      "Content-Type: text/plain; charset=\"UTF-8\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "0KHTmdC70LXQvCwg05nQu9C10LwhINCf0YDQuNCy0LXRgiwg0LzQuNGAIQ==\r\n"
      "--XYZ\r\n"
      "Content-Type: application/octet-stream; name=\"a.bin\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "AAECAwQ=\r\n"
      "--XYZ--\r\n";
  for (const char* note : {"", "Default"}) {
    ViewedText v = Load(ViewFormat::EMail, "m.eml", mail, note);
    EXPECT_EQ(v.text, u"Сәлем, әлем! Привет, мир!\r\n") << note;
  }
  ViewedText v = Load(ViewFormat::EMail, "m.eml", mail, "");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.panel_format, ViewFormat::EMail);
}

TEST_F(LoadFixture, HtmlDeclaresItsCharset) {
  // UTF-8 with <meta charset>: every letter, and a numeric entity as its character.
  const std::string page =
      "<html><head><meta charset=\"utf-8\"><title>t</title></head>"
      "<body><p>Қазақ тілі &#233; Русский</p></body></html>";
  ViewedText v = Load(ViewFormat::Html, "p.htm", page, "");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.text, u"\r\nҚазақ тілі é Русский\r\n\r\n");
  // The http-equiv content type and an XML declaration name KOI8-R: a text
  // that would be guessed otherwise is decoded as declared.
  const std::string koi = text::Recode(W("Мама мыла раму"), text::ToEncodingTable(text::CodePage::Koi8r));
  v = Load(ViewFormat::Html, "k.htm",
           "<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=KOI8-R\"></head><body>" + koi +
               "</body></html>",
           "");
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
  EXPECT_EQ(v.text, u"Мама мыла раму \r\n");
  const std::string oem = text::Recode(W("кот"), text::ToEncodingTable(text::CodePage::Oem866));
  v = Load(ViewFormat::Html, "x.htm", "<?xml version=\"1.0\" encoding='cp866'?><html><body>" + oem + "</body></html>", "");
  EXPECT_EQ(v.code_page, ViewCodePage::Oem866);
  EXPECT_EQ(v.text, u"кот \r\n");
  // Without a declaration the page is guessed as before.
  v = Load(ViewFormat::Html, "g.htm", "<html><body>" + koi + "</body></html>", "");
  EXPECT_EQ(v.code_page, ViewCodePage::Koi8r);
}

TEST_F(LoadFixture, RtfGoesThroughTheReaderAndFallsBackToPlainText) {
  rtf.result = "Para one\r\nPara two";
  ViewedText v = Load(ViewFormat::Rtf, "d.rtf", "{\\rtf1\\ansi Para one\\par Para two}", "Windows-1251");
  EXPECT_EQ(v.text, u"Para one\r\nPara two");
  EXPECT_EQ(v.panel_format, ViewFormat::Rtf);
  EXPECT_EQ(rtf.asked, "{\\rtf1\\ansi Para one\\par Para two}");
  // The control rejects the file: its source is shown as text.
  rtf.result.clear();
  v = Load(ViewFormat::Rtf, "d.rtf", "{\\rtf1 broken", "Windows-1251");
  EXPECT_EQ(v.text, u"{\\rtf1 broken");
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
  EXPECT_EQ(v.text, u"");
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (HEX):"), huge, ""}));
}

TEST_F(LoadFixture, VanishedFileWritesTheRecordAndShowsNothing) {
  const std::string missing = dir.Join("gone.txt");
  ViewedText v = LoadViewText(ViewFormat::Text, missing, "", ViewCodePage::Oem866, &rtf, errors);
  EXPECT_EQ(v.text, u"");
  EXPECT_EQ(v.code_page, ViewCodePage::Windows1251);  // the guess of an empty text
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (HEX):"), missing, ""}));
  errors.clear();
  v = LoadViewText(ViewFormat::Text, missing, "Unicode", ViewCodePage::Oem866, &rtf, errors);
  EXPECT_EQ(v.text, u"");
  EXPECT_EQ(errors, (ErrorLines{W("Открытие для просмотра (Text):"), missing, "", W("Открытие для просмотра (HEX):"),
                               missing, ""}));
}

TEST(ConvertViewText, BinaryAsEveryFormatNeverFails) {
  std::string binary;
  std::mt19937 rng(3);
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(rng());
  for (auto f : {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News, ViewFormat::Html, ViewFormat::Rtf})
    for (const char* page : {"", "Unicode", "KOI8-R", "UTF-8", "0"}) {
      ViewedText v = ConvertViewText(f, binary, page, ViewCodePage::Windows1251);
      EXPECT_EQ(v.text.find(u'\0'), std::u16string::npos) << FormatItemName(f) << " " << page;
    }
}

TEST(DecodeForView, EveryPageDecodesIntoTheViewsText) {
  const std::string win = W("Ёжик в тумане");
  const struct Case {
    const char* name;
    std::string bytes;
    ViewCodePage page;
    std::u16string shown;
  } cases[] = {
      {"Windows-1251", win, ViewCodePage::Windows1251, u"Ёжик в тумане"},
      {"OEM 866", text::Recode(win, text::ToEncodingTable(text::CodePage::Oem866)), ViewCodePage::Oem866, u"Ёжик в тумане"},
      {"KOI8-R", text::Recode(win, text::ToEncodingTable(text::CodePage::Koi8r)), ViewCodePage::Koi8r, u"Ёжик в тумане"},
      {"ISO 8859-5", text::Recode(win, text::ToEncodingTable(text::CodePage::Iso88595)), ViewCodePage::Iso88595, u"Ёжик в тумане"},
      // The OEM box cross becomes '+' through the table, as before.
      {"OEM box", "\xC5", ViewCodePage::Oem866, u"+"},
      // UTF-16's decoder gives Windows-1251, which the view shows as it is.
      {"Unicode", DecodeUtf16(Bytes({0xFF, 0xFE, 0x41, 0x00, 0x51, 0x04})), ViewCodePage::Unicode, u"Aё"},
      // UTF-8: every letter, with or without its mark.
      {"UTF-8", "Қазақ, Україна, café, 中文, 😀", ViewCodePage::Utf8, u"Қазақ, Україна, café, 中文, 😀"},
      {"UTF-8 mark", "\xEF\xBB\xBF" "Привет", ViewCodePage::Utf8, u"Привет"},
      // Malformed bytes: each a U+FFFD, the rest as it is.
      {"stray byte", "a\x80" "b", ViewCodePage::Utf8, u"a\uFFFD" "b"},
      {"overlong slash", "\xC0\xAF", ViewCodePage::Utf8, u"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80!", ViewCodePage::Utf8, u"\uFFFD\uFFFD\uFFFD!"},
      {"cut at the end", "Ж\xD0", ViewCodePage::Utf8, u"Ж\uFFFD"},
      {"cut four-byte", "\xF0\x9F\x98", ViewCodePage::Utf8, u"\uFFFD\uFFFD\uFFFD"},
      {"Windows-1251 taken as UTF-8", win.substr(0, 4), ViewCodePage::Utf8, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeForView(c.bytes, c.page), c.shown) << c.name;
}

TEST_F(LoadFixture, Utf8IsGuessedAndItsMarkRecognised) {
  // Kazakh and Russian in UTF-8, no mark: guessed as UTF-8, every letter shown.
  ViewedText v = Load(ViewFormat::Text, "kk.txt", "Сәлем әлем, привет мир", "");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.text, u"Сәлем әлем, привет мир");
  // "Default" (an ASCII-only hit) is guessed the same way.
  v = Load(ViewFormat::Text, "kk.txt", "Сәлем", "Default");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  // The mark alone decides, even before an ASCII-only text, and is not shown.
  v = Load(ViewFormat::Text, "m.txt", "\xEF\xBB\xBF" "plain", "");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.text, u"plain");
  // The row's note "UTF-8" is taken as it is.
  v = Load(ViewFormat::Text, "n.txt", "ж", "UTF-8");
  EXPECT_EQ(v.code_page, ViewCodePage::Utf8);
  EXPECT_EQ(v.text, u"ж");
}

TEST(PlainLoader, ALetterAcrossTheBlockEdgeIsShownWhole) {
  // The file is read in blocks of kViewBlockSize; a two-byte letter and a
  // four-byte one stand across the first edges and are decoded whole.
  TempDir dir;
  std::string bytes(kViewBlockSize - 1, 'a');
  bytes += "қ";  // bytes kViewBlockSize - 1 and kViewBlockSize
  bytes += std::string(kViewBlockSize - 2, 'b');
  bytes += "😀";  // across the second edge
  std::string plain;
  ASSERT_TRUE(LoadPlainText(dir.Write("edge.txt", bytes), plain));
  const std::u16string shown = DecodeForView(plain, ViewCodePage::Utf8);
  EXPECT_EQ(shown.size(), bytes.size() - 1 - 2);  // қ: 2 bytes, 1 unit; 😀: 4 bytes, 2 units
  EXPECT_EQ(shown.substr(kViewBlockSize - 1, 1), u"қ");
  EXPECT_EQ(shown.substr(shown.size() - 2), u"😀");
  EXPECT_EQ(shown.find(text::kReplacementChar), std::u16string::npos);
}

}  // namespace

// The settings file in memory: Windows-1251 while every letter fits, UTF-8
// behind a byte order mark once a value needs it, old files read unchanged.
#include <gtest/gtest.h>

#include "dialogs/ini_document.h"
#include "tests/support/cp1251.h"

namespace dialogs {
namespace {

const std::string kBom = "\xEF\xBB\xBF";
// "Қазақ_😀" in UTF-8: Windows-1251 lacks both Қ and the emoji.
const std::string kKazakh = "\xD2\x9A\xD0\xB0\xD0\xB7\xD0\xB0\xD2\x9B_\xF0\x9F\x98\x80";

TEST(IniDocument, AnOldWindows1251FileReadsAndWritesBackByteForByte) {
  const std::string old = W("[SET]\r\nScanDir=C:\\Документы\\\r\nFileName=*.*\r\n\r\n[DirList]\r\n1=1,C:\\Отчёты\r\n");
  IniDocument doc = IniDocument::Parse(old);
  std::string value;
  ASSERT_TRUE(doc.Get("set", "SCANDIR", value));
  EXPECT_EQ(value, "C:\\Документы\\");
  EXPECT_FALSE(doc.NeedsUtf8());
  EXPECT_EQ(doc.Serialize(), old);
  doc.Set("SET", "FileName", "*.zip");
  EXPECT_EQ(doc.Serialize(), W("[SET]\r\nScanDir=C:\\Документы\\\r\nFileName=*.zip\r\n\r\n[DirList]\r\n1=1,C:\\Отчёты\r\n"));
}

TEST(IniDocument, AValueWindows1251LacksMakesTheFileUtf8AndBack) {
  IniDocument doc = IniDocument::Parse(W("[SET]\r\nScanDir=C:\\Документы\\\r\n"));
  doc.Set("SET", "ExtractDir", "C:\\" + kKazakh + "\\");
  EXPECT_TRUE(doc.NeedsUtf8());
  const std::string bytes = doc.Serialize();
  EXPECT_EQ(bytes, kBom + "[SET]\r\nScanDir=C:\\Документы\\\r\nExtractDir=C:\\" + kKazakh + "\\\r\n");
  // Read again: the byte order mark says UTF-8, every letter comes back.
  IniDocument again = IniDocument::Parse(bytes);
  std::string value;
  ASSERT_TRUE(again.Get("SET", "ExtractDir", value));
  EXPECT_EQ(value, "C:\\" + kKazakh + "\\");
  ASSERT_TRUE(again.Get("SET", "ScanDir", value));
  EXPECT_EQ(value, "C:\\Документы\\");
  // Once every value fits again the file is Windows-1251 again.
  again.Set("SET", "ExtractDir", "C:\\Тест\\");
  EXPECT_EQ(again.Serialize(), W("[SET]\r\nScanDir=C:\\Документы\\\r\nExtractDir=C:\\Тест\\\r\n"));
}

TEST(IniDocument, SectionsKeysAndOddLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> dir_list;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"spaces, quotes, comments, LF only", "[DirList]\n ; note\n 1 = \"1,C:\\a\" \n2=0,D:\\\n", {{"1", "1,C:\\a"}, {"2", "0,D:\\"}}},
      {"keys before any section are not in it", "x=1\r\n[dirlist]\r\n1=a\r\n", {{"1", "a"}}},
      {"a header without its bracket", "[DirList\r\n1=a\r\n", {{"1", "a"}}},
      {"a byte order mark and nothing else", kBom, {}},
      {"malformed UTF-8 after the mark", kBom + "[DirList]\r\n1=\xFF\xC0\r\n", {{"1", "\xFF\xC0"}}},
  };
  for (const Case& c : cases) {
    IniDocument doc = IniDocument::Parse(c.bytes);
    EXPECT_EQ(doc.Section("DirList"), c.dir_list) << c.name;
  }
}

TEST(IniDocument, EraseAndRewriteASection) {
  IniDocument doc = IniDocument::Parse("[A]\r\nk=1\r\n\r\n[DirList]\r\n1=x\r\n2=y\r\n\r\n[B]\r\nk=2\r\n");
  doc.EraseSection("dirlist");
  EXPECT_TRUE(doc.Section("DirList").empty());
  doc.Set("DirList", "1", "z");
  doc.Set("A", "j", "3");
  EXPECT_EQ(doc.Serialize(), "[A]\r\nk=1\r\nj=3\r\n\r\n[B]\r\nk=2\r\n[DirList]\r\n1=z\r\n");
}

}  // namespace
}  // namespace dialogs

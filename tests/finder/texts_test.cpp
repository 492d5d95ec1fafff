// The finder's small text rules: size grouping, date text, the messages and
// the browser's starting folder.
#include <gtest/gtest.h>

#include "../support/cp1251.h"
#include "finder/date_text.h"
#include "finder/extraction.h"
#include "finder/size_text.h"
#include "text/path_text.h"

namespace {

// GroupedSize splits the digits into groups of three from the right, with one space between
// groups: 1234567 gives "1", "234", "567". Numbers under 1000, and -1, get no separator.
TEST(GroupedSize, GroupsOfThreeFromTheRight) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},         {999, "999"},          {1000, "1 000"},
      {-1, "-1"},       {1234567, "1 234 567"}, {123456, "123 456"},
      {12345678901, "12 345 678 901"},
  };
  // Streaming the size into the failure message shows which case failed.
  for (auto& [size, text] : cases) EXPECT_EQ(finder::GroupedSize(size), text) << size;
}

TEST(DateText, DecodesDateTimeValues) {
  finder::CivilDateTime dt;
  // The value is a day count whose fraction is the time of day. 0.000694 days is about 59.96
  // seconds, and the test expects 59, so the seconds are cut down, not rounded.
  ASSERT_TRUE(finder::DecodeDateTime(29221.000694, dt));  // the value of a failed lookup
  EXPECT_EQ(dt.year, 1980);
  EXPECT_EQ(dt.month, 1);
  EXPECT_EQ(dt.day, 1);
  EXPECT_EQ(dt.hour, 0);
  EXPECT_EQ(dt.minute, 0);
  EXPECT_EQ(dt.second, 59);
  // Day zero is 1899-12-30, and half a day is 12 hours.
  ASSERT_TRUE(finder::DecodeDateTime(0.5, dt));
  EXPECT_EQ(dt.year, 1899);
  EXPECT_EQ(dt.month, 12);
  EXPECT_EQ(dt.day, 30);
  EXPECT_EQ(dt.hour, 12);
  ASSERT_TRUE(finder::DecodeDateTime(36925.0, dt));  // 2001-02-03
  EXPECT_EQ(dt.year, 2001);
  EXPECT_EQ(dt.month, 2);
  EXPECT_EQ(dt.day, 3);
  // Values too far from day zero for any calendar year make DecodeDateTime return false.
  EXPECT_FALSE(finder::DecodeDateTime(1e12, dt));
  EXPECT_FALSE(finder::DecodeDateTime(-1e12, dt));
}

TEST(DateText, LeavesTheTimeOutAtMidnight) {
  // 2001-02-03 04:05:06 and 2001-02-03 00:00:00
  double with_time = 36925.0 + (4 * 3600 + 5 * 60 + 6) / 86400.0;
  std::string a = finder::DateTimeText(with_time);
  std::string b = finder::DateTimeText(36925.0);
  EXPECT_NE(a.find("2001"), std::string::npos) << a;
  EXPECT_NE(a.find("4:05:06"), std::string::npos) << a;
  EXPECT_NE(b.find("2001"), std::string::npos) << b;
  // Exactly at midnight the text is the date alone, with neither a colon nor a space.
  EXPECT_EQ(b.find(':'), std::string::npos) << b;
  EXPECT_EQ(b.find(' '), std::string::npos) << b;
  // A value that cannot be decoded gives an empty string.
  EXPECT_EQ(finder::DateTimeText(1e12), "");
}

TEST(FinderMessages, AreTheWindowsTexts) {
#ifdef _WIN32
  std::string archive = "D:\\Arc\\old.tgz";
#else
  std::string archive = "/arc/old.tgz";
#endif
  // Only the file part of the archive path appears in the message. Each platform's separator is
  // checked.
  EXPECT_EQ(finder::UnsupportedArchiveMessage(archive),
            text::PathFromText(W("old.tgz: встроенные средства не поддерживают этот тип архивов.")));
  EXPECT_EQ(finder::ExtractedCountMessage(2), W("Извлечено файлов: 2"));
  // A drive prefix with no backslash after it is still dropped.
  EXPECT_EQ(finder::ArchiveFileName("C:archive.zip"), "archive.zip");
  EXPECT_EQ(finder::ArchiveFileName("plain.zip"), "plain.zip");
}

#ifdef _WIN32
// Trailing backslashes are trimmed, but a bare root such as "C:\\" or "\\" keeps its one. Empty
// stays empty.
TEST(BrowserStartFolder, DropsTrailingBackslashesButKeepsTheRoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\", "C:\\"}, {"D:\\Data\\", "D:\\Data"}, {"D:\\Data\\\\", "D:\\Data"},
      {"D:\\Data", "D:\\Data"}, {"\\", "\\"}, {"", ""},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(finder::BrowserStartFolder(in), out) << in;
}
#endif

}  // namespace

/*
 * Checks that ConfineStoredPath turns any stored archive name into a relative path that stays
 * inside the target folder. Drive prefixes, leading slashes and climbing components are dropped,
 * and under Windows rules device names get a leading underscore and forbidden characters become
 * underscores. The table runs each name under both POSIX and Windows rules, each with its own
 * separator.
 */
#include "archive/safe_path.h"

#include <gtest/gtest.h>

using archive::ConfineStoredPath;
using archive::NameRules;

TEST(ConfineStoredPath, NothingClimbsOutOfTheFolder) {
  // Each case gives a stored name and what it must become under each rule set; an empty result, as
  // for "..", names nothing to write.
  struct Case {
    const char* stored;
    const char* posix;
    const char* windows;
  } cases[] = {
      {"a/b/c.txt", "a/b/c.txt", "a\\b\\c.txt"},
      {"../../etc/passwd", "etc/passwd", "etc\\passwd"},
      {"..\\..\\x.txt", "x.txt", "x.txt"},
      {"/abs/path.txt", "abs/path.txt", "abs\\path.txt"},
      {"C:\\DATA\\A.TXT", "DATA/A.TXT", "DATA\\A.TXT"},
      {"C:A.TXT", "A.TXT", "A.TXT"},
      {"a/./b/../c", "a/b/c", "a\\b\\c"},
      {"//server/share/f", "server/share/f", "server\\share\\f"},
      {"..", "", ""},
      {"dir/CON", "dir/CON", "dir\\_CON"},
      {"nul.txt", "nul.txt", "_nul.txt"},
      {"com1", "com1", "_com1"},
      // Superscript digits one to three name the same ports on Windows;
      // other superscripts and two digits name no device.
      {"COM\u00B9.txt", "COM\u00B9.txt", "_COM\u00B9.txt"},
      {"dir/LPT\u00B2", "dir/LPT\u00B2", "dir\\_LPT\u00B2"},
      {"lpt\u00B3 .log", "lpt\u00B3 .log", "_lpt\u00B3 .log"},
      {"COM\u2074.txt", "COM\u2074.txt", "COM\u2074.txt"},
      {"COM10.txt", "COM10.txt", "COM10.txt"},
      {"LPT0", "LPT0", "_LPT0"},
      {"a:b.txt", "b.txt", "b.txt"},
      {"x/a:b.txt", "x/a:b.txt", "x\\a_b.txt"},
      {"x/... /y", "x/... /y", "x\\y"},
      {"trail. ", "trail. ", "trail"},
      {"ask?.txt", "ask?.txt", "ask_.txt"},
  };
  for (const auto& c : cases) {
    // The second argument keeps stored folders, and the third is the separator the result is
    // joined with.
    EXPECT_EQ(ConfineStoredPath(c.stored, true, '/', NameRules::kPosix), c.posix) << c.stored;
    EXPECT_EQ(ConfineStoredPath(c.stored, true, '\\', NameRules::kWindows), c.windows) << c.stored;
  }
}

TEST(ConfineStoredPath, WithoutStoredDirsOnlyTheNameIsKept) {
  EXPECT_EQ(ConfineStoredPath("C:\\DATA\\A.TXT", false, '/'), "A.TXT");
  EXPECT_EQ(ConfineStoredPath("../../a", false, '/'), "a");
  // The length is given so the NUL stays in the string; everything from it on is dropped, so the
  // climbing part after it never counts.
  EXPECT_EQ(ConfineStoredPath(std::string("a\0/../../b", 10), true, '/'), "a");
}

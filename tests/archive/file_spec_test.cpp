/*
 * Exercises the name-matching rules: single-mask wildcards, the extraction rule over a FileSpec
 * list, the listing rule, and FolderPart. The extraction rule weighs the folder part, RecurseDirs,
 * an exclusion list, and a retry that may rewrite a spec line. Most checks are case tables run in
 * a loop. Each failure message streams the mask and name.
 */
#include "archive/file_spec.h"

#include <gtest/gtest.h>

using namespace archive;

// Case is ignored, '?' needs exactly one character, and '*' may match nothing. A mask ending in
// "*." takes only names without a dot. Backslashes are plain characters, so "a*" spans folders.
// "*a*b" fails on "ab_a" because the name must end in b.
TEST(Wildcard, Rules) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "a.txt", true},        {"*.TXT", "readme.txt", true}, {"?.txt", "ab.txt", false},
      {"??.txt", "ab.txt", true},    {"a*", "a\\b\\c", true},       {"*?", "", true},
      {"*?x", "x", true},            {"*.", "README", true},        {"*.", "read.me", false},
      {"r*e.t?t", "readme.txt", true}, {"*a*b*", "xxaxxbxx", true}, {"*a*b", "ab_a", false},
      {"", "", true},                {"abc", "ABC", true},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.mask, c.name), c.match) << c.mask << " vs " << c.name;
}

TEST(FileSpecRule, ExtractionRuleTable) {
  struct Case {
    std::vector<std::string> spec;
    const char* name;
    bool recurse;
    bool match;
  } cases[] = {
      {{"*.*"}, "README", true, true},                 // "*.*" takes names without a dot
      {{"*.*"}, "docs\\a.txt", true, true},
      {{"*."}, "README", true, true},                  // only names without an extension
      {{"*."}, "a.txt", true, false},
      {{"*.txt"}, "docs\\deep\\a.txt", true, true},    // no folder in the mask: every folder
      {{"*.txt"}, "docs\\deep\\a.txt", false, false},  // ... unless RecurseDirs is off
      {{"docs\\*.txt"}, "docs\\a.txt", false, true},   // folder part must be equal
      {{"docs\\*.txt"}, "docs\\deep\\a.txt", false, false},
      {{"DOCS/A.TXT"}, "docs\\a.txt", false, true},    // whole-name equality, any case
      {{""}, "a.txt", true, false},
      {{}, "a.txt", true, false},                      // an empty FileSpec selects nothing
      {{"x", "*.bin"}, "r.bin", true, true},
      {{"readme"}, "README", true, true},
  };
  for (auto& c : cases) {
    // The spec is copied per case because MatchFileSpec may rewrite a line.
    std::vector<std::string> spec = c.spec;
    EXPECT_EQ(MatchFileSpec(spec, c.name, c.recurse, {}), c.match) << c.name;
  }
}

// "readme" fails on "readme.txt" but is rewritten in place to "readme.", which then accepts
// "README", a name without an extension.
TEST(FileSpecRule, RetryAppendsDotToLineAndWritesItBack) {
  TStrings spec{"readme"};
  EXPECT_FALSE(MatchFileSpec(spec, "readme.txt", true, {}));
  EXPECT_EQ(spec[0], "readme.");
  EXPECT_TRUE(MatchFileSpec(spec, "README", true, {}));
}

// Exclusions are checked after a match: a.tmp passes "*.*" but is refused by "*.tmp".
TEST(FileSpecRule, ExclusionListRefusesMatches) {
  TStrings spec{"*.*"};
  EXPECT_FALSE(MatchFileSpec(spec, "a.tmp", true, {"*.tmp"}));
  EXPECT_TRUE(MatchFileSpec(spec, "a.txt", true, {"*.tmp"}));
}

// The listing rule matches the mask against the full path: "a.txt" misses docs\a.txt, empty lines
// match nothing, and a later line can still match. FolderPart keeps the trailing separator,
// returns a bare drive unchanged, and returns "" for a plain name.
TEST(FileSpecRule, ListingRuleMatchesWholeName) {
  EXPECT_TRUE(MatchListingSpec({"*.*"}, "NOEXT"));
  EXPECT_TRUE(MatchListingSpec({"docs*"}, "docs\\a.txt"));
  EXPECT_FALSE(MatchListingSpec({"a.txt"}, "docs\\a.txt"));
  EXPECT_TRUE(MatchListingSpec({"", "*.md"}, "docs\\n.md"));
  EXPECT_EQ(FolderPart("docs\\deep\\a.txt"), "docs\\deep\\");
  EXPECT_EQ(FolderPart("C:"), "C:");
  EXPECT_EQ(FolderPart("a.txt"), "");
}

// Member names are UTF-8 on every platform: Cyrillic (Russian, Ukrainian,
// Kazakh) and Latin-1 letters fold, "?" is one character of any length, and
// whole-name equality folds the same way.
TEST(FileSpecRule, Utf8NamesFoldAndQuestionMarkIsOneCharacter) {
  struct Case {
    std::vector<std::string> spec;
    const char* name;
    bool match;
  } cases[] = {
      {{"*КОТ*"}, "папка\\кот.txt", true},
      {{"Қ*.TXT"}, "қазақ.txt", true},
      {{"ПАПКА/ЇЖАК.DOC"}, "папка\\їжак.doc", true},  // whole-name equality
      {{"ПАПКА\\Ї*"}, "папка\\їжак\\інше.doc", true},
      {{"?.txt"}, "中.txt", true},
      {{"?.txt"}, "ж.txt", true},
      {{"caf?_*"}, "CAFÉ_кот.txt", true},
      {{"ÉTÉ*"}, "été.txt", true},
      {{"*.txt"}, "emoji😀.TXT", true},
      {{"кот*"}, "кит.txt", false},
  };
  for (auto& c : cases) {
    std::vector<std::string> spec = c.spec;
    EXPECT_EQ(MatchFileSpec(spec, c.name, true, {}), c.match) << c.spec[0] << " vs " << c.name;
  }
  TStrings all{"*.*"};
  // Exclusion masks fold Cyrillic case as well: "ЁЖ.*" refuses "ёж.tmp".
  EXPECT_FALSE(MatchFileSpec(all, "ёж.tmp", true, {"ЁЖ.*"}));
}

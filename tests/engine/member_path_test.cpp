// The archive-member path: written once, read back by every user.
#include "engine/member_path.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MemberPath, WrittenAndReadBack) {
  const std::string path = MemberPath("C:\\d\\a.zip", "\\inner\\b.zip\\\\c.txt");
  EXPECT_EQ(path, "C:\\d\\a.zip <\\inner\\b.zip\\\\c.txt>");
  EXPECT_TRUE(IsMemberPath(path));
  EXPECT_EQ(ArchiveOfMemberPath(path), "C:\\d\\a.zip");
  EXPECT_EQ(MemberChain(path, '\\'), (std::vector<std::string>{"C:\\d\\a.zip", "inner\\b.zip", "c.txt"}));
  EXPECT_EQ(MemberChain(MemberPath("/d/a.tar", "/x.txt"), '/'),
            (std::vector<std::string>{"/d/a.tar", "x.txt"}));
}

TEST(MemberPath, PlainPathsAndOddForms) {
  EXPECT_FALSE(IsMemberPath("C:\\d\\plain.txt"));
  EXPECT_EQ(ArchiveOfMemberPath("C:\\d\\plain.txt"), "C:\\d\\plain.txt");
  EXPECT_TRUE(MemberChain("C:\\d\\plain.txt", '\\').empty());
  // A "<" without the blank before it is part of a (POSIX) name, not a member.
  EXPECT_FALSE(IsMemberPath("/d/a<b.txt"));
  // Unclosed: the chain still reads what is there; the suffix is not found.
  EXPECT_EQ(MemberChain("a.zip <\\x", '\\'), (std::vector<std::string>{"a.zip", "x"}));
  EXPECT_EQ(FindMemberSuffix("a.zip <\\x").length, 0u);
}

TEST(MemberPath, SuffixInsideAListLine) {
  const std::string line = "C:\\d\\a.zip <\\m.txt>\t12 KB\tdate\tnote";
  const MemberSuffix s = FindMemberSuffix(line);
  EXPECT_EQ(line.substr(s.offset, s.length), " <\\m.txt>");
  EXPECT_EQ(FindMemberSuffix("C:\\d\\plain.txt\t1").length, 0u);
}

}  // namespace
}  // namespace engine

// Our own reading of a cabinet's records, made before the cabinet library is
// handed anything: folder indexes past the folders, files across cabinets the
// header does not name, files past their folder's data are not sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/external/cab_directory.h"
#include "tests/archive/archive_test_util.h"

namespace archive {
namespace {

std::string Cab(const std::string& name) { return archive_test::Fixture("cab/" + name); }

bool Read(const std::string& bytes, CabDirectory& out) {
  archive_test::ScratchDir dir;
  archive_test::WriteFile(dir / "x.cab", bytes);
  TFileStream32 in;
  if (!in.Open(dir / "x.cab")) return false;
  return ReadCabDirectory(in, out);
}

std::vector<bool> Soundness(const CabDirectory& d) {
  std::vector<bool> sound;
  for (const CabFileRecord& f : d.files) sound.push_back(f.sound);
  return sound;
}

void Put16At(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

TEST(CabDirectory, FolderIndexesAndOffsetsAreChecked) {
  const std::string two = archive_test::ReadFile(Cab("twofolders.cab"));
  ASSERT_FALSE(two.empty());
  // The first file record starts at 52: size, offset in its folder, folder index (60).
  struct Case {
    const char* what;
    std::size_t at;
    std::uint16_t value;
    std::vector<bool> sound;
  } cases[] = {
      {"as made", 60, 0, {true, true, true, true}},
      {"index 0xC2 (the red team's byte)", 60, 0xC2, {false, true, true, true}},
      {"index just past the folders", 60, 2, {false, true, true, true}},
      {"the other folder's index", 60, 1, {true, true, true, true}},
      {"continued from a previous cabinet the header does not name", 60, 0xFFFD, {false, true, true, true}},
      {"continued to a next one it does not name", 60, 0xFFFE, {false, true, true, true}},
      {"continued both ways", 60, 0xFFFF, {false, true, true, true}},
      {"offset past what its folder's block unpacks to", 58, 0x8000, {false, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = two;
    Put16At(bytes, c.at, c.value);
    CabDirectory d;
    ASSERT_TRUE(Read(bytes, d));
    EXPECT_EQ(d.folders, 2);
    EXPECT_EQ(Soundness(d), c.sound);
    ASSERT_EQ(d.files.size(), 4u);
    EXPECT_EQ(d.files[0].name, "a.txt");
    EXPECT_EQ(d.files[3].name, "d.txt");
  }
  CabDirectory bad;
  ASSERT_TRUE(Read(archive_test::ReadFile(Cab("badfolder.cab")), bad));
  EXPECT_EQ(Soundness(bad), (std::vector<bool>{false, true, true, true}));
}

TEST(CabDirectory, DamagedHeadersAndCutRecords) {
  const std::string two = archive_test::ReadFile(Cab("twofolders.cab"));
  CabDirectory d;
  EXPECT_FALSE(Read("not a cabinet at all, but long enough for a header", d));
  EXPECT_FALSE(Read(two.substr(0, 30), d));
  EXPECT_FALSE(Read(two.substr(0, 50), d));  // cut inside the folder records
  // Cut inside the third record's name: the first two are read.
  const std::size_t third = two.find("c.txt");
  ASSERT_NE(third, std::string::npos);
  ASSERT_TRUE(Read(two.substr(0, third + 2), d));
  EXPECT_EQ(d.files.size(), 2u);
  // The records are where the libraries read them, after the folders,
  // whatever offset the header gives.
  std::string moved = two;
  Put16At(moved, 16, 200);
  ASSERT_TRUE(Read(moved, d));
  EXPECT_EQ(Soundness(d), (std::vector<bool>{true, true, true, true}));
  // More files announced than there are records: the data after them does
  // not pass for sound records.
  std::string more = two;
  Put16At(more, 28, 6);
  ASSERT_TRUE(Read(more, d));
  ASSERT_GE(d.files.size(), 4u);
  EXPECT_EQ(Soundness(d).size(), d.files.size());
  for (std::size_t i = 4; i < d.files.size(); ++i) EXPECT_FALSE(d.files[i].sound) << i;
  // Every gcab cabinet of the tests reads whole and sound.
  for (const char* name : {"files.cab", "stored.cab", "blocked.cab", "hostile.cab"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Read(archive_test::ReadFile(Cab(name)), d));
    EXPECT_FALSE(d.files.empty());
    for (const CabFileRecord& f : d.files) EXPECT_TRUE(f.sound) << f.name;
  }
}

}  // namespace
}  // namespace archive

// The window finds and extracts entries of the older formats: a shrunk ZIP
// entry, ARC, ZOO (samples of other archivers, skipped when they are not
// here), BH and UUE (built here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/bh/bh_header.h"
#include "archive/crc.h"
#include "finder/form1.h"
#include "varnel_harness.h"

namespace {

using namespace varnel_test;

// Encodes data as uuencode: a "begin 644 name" line, lines of up to 45 bytes each led by a length
// character, every 3 bytes spread over four 6-bit characters (value plus 32, with 0 written as a
// backtick), then an empty line and "end". A 10-byte line starts with '*' (10 + 32) and carries
// four groups, the last padded with two zero bytes.
std::string UuEncode(const std::string& name, const std::string& data) {
  auto ch = [](unsigned v) { return static_cast<char>(v == 0 ? '`' : v + 32); };
  std::string out = "begin 644 " + name + "\n";
  for (std::size_t at = 0; at < data.size(); at += 45) {
    const std::string line = data.substr(at, 45);
    out += ch(static_cast<unsigned>(line.size()));
    for (std::size_t i = 0; i < line.size(); i += 3) {
      unsigned char b[3] = {};
      for (std::size_t k = 0; k < 3 && i + k < line.size(); ++k) b[k] = static_cast<unsigned char>(line[i + k]);
      out += ch(b[0] >> 2);
      out += ch(((b[0] & 3) << 4) | (b[1] >> 4));
      out += ch(((b[1] & 15) << 2) | (b[2] >> 6));
      out += ch(b[2] & 63);
    }
    out += "\n";
  }
  return out + "`\nend\n";
}

// Builds one BH entry: the header from WriteBhHeader, then the name, then the data unchanged.
// Packed and unpacked sizes are equal, the CRC-32 covers the data, and the attributes have the DOS
// archive bit set. The DOS stamp keeps its date in the high half and its time in the low half.
std::string StoredBh(const std::string& name, const std::string& data) {
  archive::BhHeader h;
  h.header_size = static_cast<std::uint16_t>(archive::kBhHeaderSize + name.size());
  h.version = 3;
  h.dos_stamp = ((44u << 9 | 3u << 5 | 7u) << 16) | (12u << 11);
  h.packed = h.unpacked = static_cast<std::uint32_t>(data.size());
  h.crc = archive::Crc32Of(data.data(), data.size());
  h.attributes = 0x20;
  h.name_length = static_cast<std::uint16_t>(name.size());
  std::uint8_t b[archive::kBhHeaderSize];
  archive::WriteBhHeader(h, b);
  return std::string(reinterpret_cast<const char*>(b), sizeof b) + name + data;
}

// The tree starts empty; each test writes or copies in its own archives.
class LegacyFormatsTest : public ::testing::Test {
 protected:
  LegacyFormatsTest() : scratch_("legacy"), form_(scratch_.Path() + "Varnel.ini") {
    scratch_.MakeFolder("tree");
    tree_ = scratch_.Path() + "tree\\";
  }

  // Extracts the one row of `entry` in `archive` into a folder of its own
  // and returns that folder (ending in "\").
  std::string ExtractRow(const std::string& entry, const std::string& archive) {
    const std::string out = ExtractOneRow(form_, shell_, scratch_, tree_, "*.*", entry, archive);
    // Each extraction must give exactly one message, a count of one.
    EXPECT_EQ(shell_.answers.messages, std::vector<std::string>{W("Извлечено файлов: 1")}) << archive;
    return out;
  }

  ScratchFolder scratch_;
  finder::TForm1 form_;
  HookedShell shell_;
  std::string tree_;
};

TEST_F(LegacyFormatsTest, BuiltBhAndUueEntriesAreFoundAndExtracted) {
  const std::string text = "Entries of the DOS years\r\nstill open here.\r\n";
  scratch_.WriteFile("tree\\notes.bh", StoredBh("NOTES.TXT", text));
  // Text before the begin line makes the file look like a saved mail; the entry must still be
  // found inside it.
  scratch_.WriteFile("tree\\mail.uue", "From a newsgroup\n\n" + UuEncode("letter.txt", text));
  EXPECT_EQ(ReadFile(ExtractRow("NOTES.TXT", "notes.bh") + "NOTES.TXT"), text);
  EXPECT_EQ(ReadFile(ExtractRow("letter.txt", "mail.uue") + "letter.txt"), text);
}

TEST_F(LegacyFormatsTest, SharedZipLegacyArcAndZooSamplesAreFoundAndExtracted) {
  const std::string license = SharedFixturePath("expected-LICENSE-apache2.txt");
  // Samples come from the shared archives of other archivers; without them the test is skipped.
  if (!FileExists(license)) GTEST_SKIP() << "the shared sample archives are not here: " << license;
  const std::string exe = ReadFile(SharedFixturePath("originals/test.exe"));
  ASSERT_FALSE(exe.empty());
  ASSERT_FALSE(ReadFile(license).empty());
  scratch_.CopyFixture(SharedFixturePath("zip-legacy/Zip.shrink.zip"), "tree\\shrink.zip");
  scratch_.CopyFixture(SharedFixturePath("arc/crunch.arc"), "tree\\crunch.arc");
  scratch_.CopyFixture(SharedFixturePath("zoo/default.zoo"), "tree\\default.zoo");
  EXPECT_EQ(ReadFile(ExtractRow("TEST.EXE", "shrink.zip") + "TEST.EXE"), exe);
  EXPECT_EQ(ReadFile(ExtractRow("LICENSE", "crunch.arc") + "LICENSE"), ReadFile(license));
  EXPECT_EQ(ReadFile(ExtractRow("license", "default.zoo") + "license"), ReadFile(license));
}

}  // namespace

/*
 * Checks the CRC routines against standard check values, table entries and a table-driven bytewise
 * reference at both widths. Also checks that CrcMatches accepts a stored value equal to the
 * register or to its complement. Finally checks that MessageText returns the kept text for known
 * ids and an empty string for others.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archive/crc.h"
#include "archive/messages.h"

using namespace archive;

TEST(Checksums, CheckValuesOfBothWidths) {
  const std::string s = "123456789";
  // "123456789" is the usual check string of the two CRC catalogues named on these lines.
  EXPECT_EQ(Crc32Of(s.data(), s.size()), 0xCBF43926u);  // CRC-32/ISO-HDLC
  EXPECT_EQ(Crc16Of(s.data(), s.size()), 0xBB3Du);      // CRC-16/ARC
  EXPECT_EQ(kCrc16Table[1], 0xC0C1);
  EXPECT_EQ(kCrc16Table[2], 0xC181);
  EXPECT_EQ(kCrc16Table[3], 0x0140);
  EXPECT_EQ(kCrc32Table[1], 0x77073096u);
}

TEST(Checksums, StoredValueMatchesRegisterOrItsComplement) {
  const std::string s = "abc";
  std::uint32_t reg = UpdateCrc32(kCrc32Start, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  EXPECT_TRUE(CrcMatches(32, ~reg, reg));
  EXPECT_TRUE(CrcMatches(32, reg, reg));
  EXPECT_FALSE(CrcMatches(32, reg ^ 1, reg));
  std::uint16_t r16 = UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  EXPECT_TRUE(CrcMatches(16, r16, r16));
  EXPECT_TRUE(CrcMatches(16, static_cast<std::uint16_t>(~r16), r16));
  // Flipping bit 8 shows the upper byte is compared too.
  EXPECT_FALSE(CrcMatches(16, r16 ^ 0x100, r16));
  // Feeding in pieces gives the same register.
  std::uint32_t a = UpdateCrc32(kCrc32Start, reinterpret_cast<const std::uint8_t*>("ab"), 2);
  EXPECT_EQ(UpdateCrc32(a, reinterpret_cast<const std::uint8_t*>("c"), 1), reg);
}

TEST(Checksums, Crc16AgreesWithBytewiseReferenceOnRandomInputs) {
  // The plain one-byte-a-step register update through the published table.
  auto reference = [](std::uint16_t reg, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      reg = static_cast<std::uint16_t>(kCrc16Table[(reg ^ p[i]) & 0xFF] ^ (reg >> 8));
    return reg;
  };
  std::mt19937 rng(20261213);
  std::vector<std::uint8_t> buffer(4096 + 16);
  for (auto& b : buffer) b = static_cast<std::uint8_t>(rng());
  // Rounds 0 to 319 give length round / 8 at offset round % 8, so every length 0..39 meets every
  // offset 0..7; round 13, for instance, gives length 1 at offset 5. Later rounds take lengths
  // under 4096 and offsets up to 14, which the 16 spare buffer bytes cover.
  for (int round = 0; round < 3000; ++round) {
    // Every length below 40 and some long ones, at every alignment, from a
    // random starting register, fed whole and in two pieces.
    const std::size_t length = round < 40 * 8 ? round / 8 : rng() % 4096;
    const std::size_t offset = round % 8 + (round >= 40 * 8 ? rng() % 8 : 0);
    const std::uint16_t start = static_cast<std::uint16_t>(rng());
    const std::uint8_t* p = buffer.data() + offset;
    const std::uint16_t expected = reference(start, p, length);
    ASSERT_EQ(UpdateCrc16(start, p, length), expected) << length << " at " << offset;
    // A zero length is cut at 0. Otherwise the cut falls before the last byte, so the second piece
    // is never empty.
    const std::size_t cut = length == 0 ? 0 : rng() % length;
    ASSERT_EQ(UpdateCrc16(UpdateCrc16(start, p, cut), p + cut, length - cut), expected)
        << length << " cut at " << cut;
  }
}

TEST(Messages, TableHoldsIdsAndTextsAsGiven) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {{25101, "64 bit hearder"},
               {25110, "Bad file header"},
               {25136, "Error writing to file"},
               {25151, "File fails CRC check"},
               {25192, "File not found"},
               {25241, "Line found before 'BEGIN'"},
               {25270, "Required event not assigned"},
               {25326, "Unsupported compression method"},
               {25443, "User canceled"},
               {26517, "Invalid password"},
               {26859, "Nothing to do"},
               {26899, "Directory does not exist... Create?"}};
  // Texts are compared byte for byte, misspellings included; an unknown id must give an empty
  // string, not null.
  for (const auto& c : cases) EXPECT_STREQ(MessageText(c.id), c.text) << c.id;
  EXPECT_STREQ(MessageText(12345), "");
}

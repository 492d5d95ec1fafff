// The TAR and GZIP header rules.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/gzip/gzip_header.h"
#include "archive/tar/tar_header.h"

using namespace archive;

// Octal digits count and other characters are skipped: "1750" gives 1*512 + 7*64 + 5*8 + 0 = 1000,
// while "89" has no octal digit and gives 0.
TEST(TarHeader, OctalFieldsSkipOtherCharacters) {
  struct Case {
    const char* field;
    std::size_t length;
    std::uint64_t value;
  } cases[] = {{"00000001750 ", 12, 1000},  {"1750\0\0\0\0\0\0\0", 12, 1000}, {"   1750    ", 12, 1000},
               {"17 50", 5, 1000},           {"", 0, 0},                     {"89", 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseTarOctal(reinterpret_cast<const std::uint8_t*>(c.field), c.length), c.value) << c.field;
}

TEST(TarHeader, ChecksumAndStepping) {
  std::uint8_t block[512] = {};
  std::memcpy(block, "a.txt", 5);
  std::memcpy(block + 124, "00000000012 ", 12);
  block[156] = '5';
  // The checksum field still holds zeros here, so the stored sum cannot match.
  EXPECT_FALSE(TarChecksumMatches(block));
  unsigned sum = 0;
  // The sum counts the eight checksum bytes (148 to 155) as spaces, as TarEntry does.
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : block[i];
  std::snprintf(reinterpret_cast<char*>(block + 148), 8, "%06o", sum);
  TarHeader h;
  ASSERT_TRUE(ParseTarHeader(block, h));
  EXPECT_EQ(h.name, "a.txt");
  // The size field "00000000012" is octal, so it reads as 10.
  EXPECT_EQ(h.size, 10u);
  EXPECT_TRUE(h.IsDirectory());
  // The next header follows this one's 512 bytes plus its data rounded up to whole blocks: from
  // 512 with 1 byte it is 512 + 512 + 512 = 1536.
  EXPECT_EQ(NextTarHeader(0, 0), 512u);
  EXPECT_EQ(NextTarHeader(512, 1), 1536u);
  EXPECT_EQ(NextTarHeader(0, 512), 1024u);
  // An all-zero block (the end of an archive) fails the checksum.
  std::uint8_t zero[512] = {};
  EXPECT_FALSE(ParseTarHeader(zero, h));
}

TEST(GzipHeader, OptionalFieldsInOrder) {
  // extra (2 bytes), name "n.txt", comment "c", header CRC (the low half of
  // the CRC-32 of the bytes before it).
  std::uint8_t bytes[] = {0x1F, 0x8B, 8, 0x1E, 1, 0, 0, 0, 2, 3, 2, 0, 0xAA, 0xBB, 'n', '.',
                          't', 'x', 't', 0, 'c', 0, 0x82, 0x51, 0xFF};
  GzipHeader h;
  // Flags 0x1E ask for the extra field, name, comment and header CRC, read in that order; the
  // trailing 0xFF is not part of the header, so size is 24.
  ASSERT_EQ(ParseGzipHeader(bytes, sizeof bytes, h), GzipHeaderResult::Ok);
  EXPECT_EQ(h.name, "n.txt");
  EXPECT_EQ(h.mtime, 1u);
  EXPECT_EQ(h.extra_flags, 2);
  EXPECT_EQ(h.size, sizeof bytes - 1);
  // Every cut from the fixed 10 bytes up to before the last CRC byte is Truncated.
  for (std::size_t cut = 10; cut < sizeof bytes - 1; ++cut)
    EXPECT_EQ(ParseGzipHeader(bytes, cut, h), GzipHeaderResult::Truncated) << cut;
  // Byte 22 is the low byte of the stored header CRC.
  bytes[22] ^= 1;
  EXPECT_EQ(ParseGzipHeader(bytes, sizeof bytes, h), GzipHeaderResult::BadCrc);
  const std::uint8_t compress[] = {0x1F, 0x9D, 0x90};
  EXPECT_EQ(ClassifyGzipSignature(compress, 3), GzipSignature::Compress);
  EXPECT_EQ(ParseGzipHeader(compress, 3, h), GzipHeaderResult::NotGzip);
  const std::uint8_t pack[] = {0x1F, 0x1E};
  EXPECT_EQ(ClassifyGzipSignature(pack, 2), GzipSignature::Other);
}

/*
 * Writes synthetic files into a scratch folder, or uses fixtures, and checks the type and archive
 * start that DetectArchive reports. Cases cover signatures at offset 0 and ARC first-header
 * checks. They also cover self-extractors found at the DOS image end, by the later scan, or at
 * fixed offsets. Further cases cover ZIP end-record flags and split parts, and the tar, UUE and
 * JAR rules. TArcLister's archive setter and volume numbering are checked last.
 */
#include "archive/detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "archive/arc_lister.h"
#include "tests/archive/archive_test_util.h"

using namespace archive;
using namespace archive_test;

namespace {

// Only lengthens, with zero bytes; a longer string comes back unchanged.
std::string Pad(std::string s, std::size_t size) {
  s.resize(std::max(s.size(), size), '\0');
  return s;
}

// A DOS executable header whose image ends at `end`, with `bytes` there.
std::string DosImage(std::size_t end, const std::string& bytes, std::size_t size) {
  std::string s(size, '\0');
  s[0] = 'M';
  s[1] = 'Z';
  const std::size_t pages = end / 512 + 1, last = end % 512;
  s[2] = static_cast<char>(last & 0xFF);
  s[3] = static_cast<char>(last >> 8);
  s[4] = static_cast<char>(pages & 0xFF);
  s[5] = static_cast<char>(pages >> 8);
  s.replace(end, bytes.size(), bytes);
  return s;
}

// A ustar header: name at 0, mode at 100, zero size at 124, time at 136, type at 156, magic at
// 257.
std::string TarBlock(const std::string& name, char type) {
  std::string b(512, '\0');
  auto put = [&b](std::size_t at, const std::string& v) { b.replace(at, v.size(), v); };
  put(0, name);
  put(100, "0000644");
  put(124, "00000000000");
  put(136, "14000000000");
  b[156] = type;
  put(257, "ustar");
  // The checksum is summed with its own field as eight spaces, then written as six octal digits
  // and a zero byte, so the eighth byte stays a space.
  put(148, "        ");
  unsigned sum = 0;
  for (unsigned char c : b) sum += c;
  char field[16];
  std::snprintf(field, sizeof field, "%06o", sum & 0777777);
  put(148, std::string(field, 6) + '\0');
  return b;
}

// Every call rewrites the same file, so each case replaces the one before.
DetectResult DetectBytes(const ScratchDir& dir, const std::string& bytes, const std::string& name = "probe.bin") {
  WriteFile(dir / name, bytes);
  return DetectArchive(dir / name);
}

}  // namespace

TEST(Detect, SignatureTableInPlainMode) {
  ScratchDir dir;
  // Rows are 64 bytes unless a size is given; the ACE row puts its signature at offset 7.
  struct Case {
    std::string head;
    TArcType type;
    std::size_t size = 64;
  } cases[] = {
      {"BH\x05\x07", atBh},
      {"Rar!\x1a\x07", atRar},
      {"PKG5", atUnknown},
      {"MSCF", atCab},
      {"\x13\x5D\x65\x8C", atMsGZ},
      {"\xB7\xDFTW", atArc},
      {"\x18\x9D-lh5-", atLha},
      {"\x1A\x02name", atArc},
      {"\x1A\x08name", atArc},
      {"\x1A\x0Aname", atPak},
      {"\x1F\x8B\x08", atGZip},
      {"\x1F\x9D\x90", atGZip},
      {"\x25\x21xx", atGZip},
      {"HA\x01", atHA},
      {"PK\x01\x02", atZipMV},
      {"PK\x07\x08", atZipMV},
      {"PKG4", atNA},
      {"PK\x03\x04", atZip},
      {"ZOO 2.10", atZoo},
      {"\xB7\x92xx", atArcExe, 8000},  // long enough to hold its archive at 7717
      {"\x60\xEA\x29", atArj},
      {"0123456**ACE**", atAce},
      {"some text\nbegin 644 f.txt\nM", atUUE},
  };
  for (const auto& c : cases) {
    DetectResult r = DetectBytes(dir, Pad(c.head, c.size));
    EXPECT_EQ(r.type, c.type) << ArcTypeName(c.type);
  }
}

// The 0xB7 rows: "\xB7\xDFTW" is a plain ARC archive at the start; the other
// 0xB7 0x92 and 0xB7 0xDF words mean a self-extractor whose archive starts
// at 7717, also when the file does not begin with "MZ".
TEST(Detect, ArcRowsOfTheSignatureTableGiveTypeAndStart) {
  ScratchDir dir;
  DetectResult r = DetectBytes(dir, Pad("\xB7\xDFTW", 64));
  EXPECT_EQ(r.type, atArc);
  EXPECT_EQ(r.archive_start, 0);
  for (const char* head : {"\xB7\x92xx", "\xB7\xDFxx"}) {
    r = DetectBytes(dir, Pad(head, 8000));
    EXPECT_EQ(r.type, atArcExe);
    EXPECT_EQ(r.archive_start, 7717);
  }
  // The word is the first four bytes read little-endian: B7 DF 54 57.
  EXPECT_EQ(ClassifySignature(0x5754DFB7u, true),  // 0xB7 0xDF "TW"
            atArcExe);
  // A file too short to reach that start, or ending right at it, holds no
  // archive.
  for (std::size_t size : {std::size_t{292}, std::size_t{7717}}) {
    for (const char* head : {"\xB7\x92xx", "\xB7\xDFxx"}) {
      r = DetectBytes(dir, Pad(head, size));
      EXPECT_EQ(r.type, atNA) << size;
      EXPECT_EQ(r.archive_start, 0) << size;
    }
  }
}

// An ARC entry header (29 bytes, 25 for method 1) with `packed` data bytes
// after it, then `after`.
std::string ArcEntry(std::uint8_t method, const std::string& name, std::uint32_t packed, const std::string& after) {
  // Header: 0x1A, the method, a 13-byte name field at 2 (longer names are cut), packed size
  // little-endian at 15, and two non-zero bytes at 19. Data of 0x55 bytes follows. Method 3 with
  // 40 bytes and the end marker gives 29 + 40 + 2 = 71 bytes.
  std::string h(method == 1 ? 25 : 29, '\0');
  h[0] = '\x1A';
  h[1] = static_cast<char>(method);
  h.replace(2, std::min<std::size_t>(name.size(), 13), name.substr(0, 13));
  for (int i = 0; i < 4; ++i) h[15 + i] = static_cast<char>((packed >> (8 * i)) & 0xFF);
  h[19] = '\x21';  // a DOS date and time, CRC and size of no interest here
  h[20] = '\x3A';
  return h + std::string(packed, '\x55') + after;
}

// Archives whose first entry is packed, squeezed or crunched (methods 1 and 3
// to 7) are ARC when their first header is sound; bytes that merely start
// with 0x1A stay unknown.
TEST(Detect, ArcFirstEntriesOfTheOtherMethods) {
  ScratchDir dir;
  // Built with an explicit length because the marker holds a zero byte.
  const std::string end = std::string("\x1A\x00", 2);
  struct Case {
    const char* what;
    std::string bytes;
    TArcType type;
    std::int64_t start;
  } cases[] = {
      {"method 1 (old stored)", ArcEntry(1, "OLD.TXT", 12, end), atArc, 0},
      {"method 3 (packed)", ArcEntry(3, "README.TXT", 40, end), atArc, 0},
      {"method 4 (squeezed)", ArcEntry(4, "TEST.EXE", 40, end), atArc, 0},
      {"method 5 (crunched)", ArcEntry(5, "A", 40, end), atArc, 0},
      {"method 6 (crunched)", ArcEntry(6, "LONGNAME.DOC", 40, end), atArc, 0},
      {"method 7 (crunched)", ArcEntry(7, "X.Y", 40, ArcEntry(2, "NEXT", 3, end)), atArc, 0},
      {"zeros before it", std::string(5, '\0') + ArcEntry(4, "Z.TXT", 40, end), atArc, 5},
      {"no end marker", ArcEntry(3, "CUT.TXT", 40, ""), atArc, 0},
      {"OEM name", ArcEntry(3, "\x8F\xE0\xA8\xAC.TXT", 40, end), atArc, 0},
      {"garbage after the name's zero", ArcEntry(4, std::string("T.TXT\0^^^^^^^", 13), 40, end), atArc, 0},
      {"name without its zero", ArcEntry(3, "THIRTEENCHARS", 40, end), atNA, 0},
      {"empty name", ArcEntry(3, "", 40, end), atNA, 0},
      {"space in the name", ArcEntry(3, "A B.TXT", 40, end), atNA, 0},
      {"control byte in the name", ArcEntry(4, "A\x01.TXT", 40, end), atNA, 0},
      {"wildcard in the name", ArcEntry(4, "*.TXT", 40, end), atNA, 0},
      {"data past the end", ArcEntry(3, "BIG.TXT", 40, end).substr(0, 50), atNA, 0},
      {"no marker after the data", ArcEntry(3, "A.TXT", 40, "text follows"), atNA, 0},
      {"method 12", ArcEntry(12, "A.TXT", 40, end), atNA, 0},
      {"method 0", ArcEntry(0, "A.TXT", 40, end), atNA, 0},
      {"text after 0x1A 0x03", "\x1A\x03" + std::string(200, 'a'), atNA, 0},
  };
  // The data-past-the-end row is cut at 50, inside data that runs to 69. The name-without-its-zero
  // row fills all 13 name bytes. Only accepted rows have their start checked.
  for (const auto& c : cases) {
    DetectResult r = DetectBytes(dir, c.bytes);
    EXPECT_EQ(r.type, c.type) << c.what;
    if (c.type == atArc) {
      EXPECT_EQ(r.archive_start, c.start) << c.what;
    }
  }
}

// A ZIP self-extractor whose program is larger than the block scan reaches:
// found by its end record once the DOS image end gives no class.
TEST(Detect, ZipSelfExtractorBehindALargeStub) {
  ScratchDir dir;
  ZipOptions sfx;
  // A 300000-byte prefix whose DOS image ends at 768 with nothing there, so the archive start
  // equals the prefix size.
  sfx.prefix = DosImage(768, "", 300000);
  // From offset 1000 on the stub holds only the letters a to w: no zero bytes and no upper-case
  // letters.
  for (std::size_t i = 1000; i < sfx.prefix.size(); ++i) sfx.prefix[i] = static_cast<char>('a' + i % 23);
  WriteFile(dir / "big.exe", BuildZip({{"a.txt", "alpha"}, {"b.txt", "beta", 8}}, sfx));
  DetectResult r = DetectArchive(dir / "big.exe");
  EXPECT_EQ(r.type, atZipExe);
  EXPECT_EQ(r.archive_start, 300000);
  // The lister, given the same file, lists both entries from that start.
  TArcLister lister;
  lister.SetArchiveFile(dir / "big.exe");
  lister.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(lister.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{"a.txt", "b.txt"}));
}

TEST(Detect, TooShortAndZerosAreNothing) {
  ScratchDir dir;
  // 19 bytes are too few even behind a ZIP local signature. 20 zero bytes, a missing file, and
  // text whose "begin" does not follow a line break give atNA too.
  EXPECT_EQ(DetectBytes(dir, Pad("PK\x03\x04", 19)).type, atNA);
  EXPECT_EQ(DetectBytes(dir, std::string(20, '\0')).type, atNA);
  EXPECT_EQ(DetectArchive(dir / "missing.zip").type, atNA);
  EXPECT_EQ(DetectBytes(dir, Pad("text begin 644 x", 64)).type, atNA);
}

TEST(Detect, SelfExtractorsFromTheDosImageEndAndTheScan) {
  ScratchDir dir;
  struct Case {
    std::string at_end;
    TArcType type;
  } cases[] = {
      {"\x60\xEA\x10\x00", atArjExe},   {"\x1A\x0A..", atPakExe}, {"\x1A\x08..", atArcExe},
      {std::string("\0\0-l", 4), atLhaExe},         {"MSCF", atUnsupported},  {"BH\x05\x07", atBhExe},
      {"Rar!", atRarExe},               {"PK\x01\x02", atZipMV},
  };
  for (const auto& c : cases) {
    // Each marker sits at the DOS image end, 768, of a 4096-byte .exe. MSCF there gives
    // atUnsupported, and a central-directory signature gives atZipMV.
    DetectResult r = DetectBytes(dir, DosImage(768, c.at_end, 4096), "probe.exe");
    EXPECT_EQ(r.type, c.type) << ArcTypeName(c.type);
    EXPECT_EQ(r.archive_start, 768) << ArcTypeName(c.type);
  }
  // Nothing at the image end: the scan from offset 17000 finds the archive.
  struct Scan {
    std::string bytes;
    std::size_t at;
    TArcType type;
    std::int64_t start;
  } scans[] = {{"Rar!", 20000, atRarExe, 20000},
               {std::string("\x30\0\0\0\0\0\0**ACE**", 14), 21000, atAceExe, 21000},
               {std::string("\x30\0-lh5-", 7), 22000, atLhaExe, 22000},
               {std::string("BH\x05\x07\x25\0", 6), 23000, atBhExe, 23000}};
  for (const auto& s : scans) {
    std::string image = DosImage(768, "", 30000);
    // Each marker lies past 17000 in a 30000-byte image whose end at 768 holds nothing.
    image.replace(s.at, s.bytes.size(), s.bytes);
    DetectResult r = DetectBytes(dir, image, "probe.exe");
    EXPECT_EQ(r.type, s.type) << ArcTypeName(s.type);
    EXPECT_EQ(r.archive_start, s.start) << ArcTypeName(s.type);
  }
  // An ARC self-extractor at its fixed offset.
  std::string arc = DosImage(768, "", 9000);
  // The marker fills bytes 7716 and 7717; the reported start is 7717.
  arc.replace(7716, 2, "\x1A\x09");
  DetectResult r = DetectBytes(dir, arc, "probe.exe");
  EXPECT_EQ(r.type, atArcExe);
  EXPECT_EQ(r.archive_start, 7717);
}

TEST(Detect, ZipSelfExtractorAt7612AndBehindZeros) {
  ScratchDir dir;
  std::vector<ZipItem> items{{"a.txt", "alpha"}, {"b.txt", "beta"}};
  ZipOptions sfx;
  // The prefix is exactly 7612 bytes, so the local header sits at 7612.
  sfx.prefix = DosImage(768, "", 7612);
  DetectResult r = DetectBytes(dir, BuildZip(items, sfx), "self.exe");
  EXPECT_EQ(r.type, atZipExe);
  EXPECT_EQ(r.archive_start, 7612);
  EXPECT_EQ(r.zip_flags, zhLocalAtStart | zhCentralFound | zhEndFound);

  ZipOptions zeros;
  // 100 zero bytes before a plain archive still give atZip with the same three flags.
  zeros.prefix = std::string(100, '\0');
  r = DetectBytes(dir, BuildZip(items, zeros), "zeros.zip");
  EXPECT_EQ(r.type, atZip);
  EXPECT_EQ(r.zip_flags, zhLocalAtStart | zhCentralFound | zhEndFound);
}

TEST(Detect, ZipEndRecordFlagsAndSplitPart) {
  ScratchDir dir;
  std::string zip = BuildZip({{"a.txt", "alpha"}});
  DetectResult r = DetectBytes(dir, zip, "a.zip");
  EXPECT_EQ(r.type, atZip);
  EXPECT_EQ(r.zip_flags, zhLocalAtStart | zhCentralFound | zhEndFound);
  // With no archive comment, the end record is the last 22 bytes.
  EXPECT_EQ(std::memcmp(r.zip_end.data(), zip.data() + zip.size() - 22, 22), 0);
  // A part of a split set: no signature at the start, disk number 1.
  std::string part = zip;
  part.replace(0, 4, "XXXX");
  // size - 18 is offset 4 of the end record, the low byte of this disk's number.
  part[part.size() - 18] = 1;
  r = DetectBytes(dir, part, "a.z01");
  EXPECT_EQ(r.type, atZipMV);
  // Cut before the central directory: only the local header at the start.
  r = DetectArchive(Fixture("zip/truncated.zip"));
  EXPECT_EQ(r.type, atZip);
  EXPECT_EQ(r.zip_flags, zhLocalAtStart);
  // Header-enciphered variant.
  ZipOptions enc;
  enc.enciphered = true;
  r = DetectBytes(dir, BuildZip({{"a.txt", "alpha"}}, enc), "e.zip");
  EXPECT_EQ(r.type, atZip);
  EXPECT_EQ(r.zip_flags, zhLocalAtStart | zhCentralFound | zhEndFound);
}

TEST(Detect, TarUueAndJarRules) {
  ScratchDir dir;
  // One entry block, followed by two zero blocks.
  std::string tar = TarBlock("a.txt", '0') + std::string(1024, '\0');
  EXPECT_EQ(DetectBytes(dir, tar).type, atTar);
  std::string labelled = TarBlock("VOLUME", 'V');
  labelled[148] = '7';  // the label's own checksum does not matter
  // A volume-label block before the entry does not hide the tar.
  EXPECT_EQ(DetectBytes(dir, labelled + tar).type, atTar);
  std::string broken = tar;
  broken[0] = 'b';
  // Changing the name without recomputing its checksum leaves the only header failing its check.
  EXPECT_EQ(DetectBytes(dir, broken).type, atNA);

  std::string uue = std::string(4000, 'x') + "\nbegin 600 data.bin\n";
  // A begin line about 4000 bytes in is found; one about 5100 bytes in is not, so the search stops
  // somewhere between.
  EXPECT_EQ(DetectBytes(dir, uue).type, atUUE);
  EXPECT_EQ(DetectBytes(dir, std::string(5100, 'x') + "\nbegin 644 late.bin\n").type, atNA);

  WriteFile(dir / "lib.JAR", ReadFile(Fixture("zip/deflated.zip")));
  // ZIP content under an upper-case .JAR name is reported as atJar, while jar-as.zip stays atZip.
  EXPECT_EQ(DetectArchive(dir / "lib.JAR").type, atJar);
  EXPECT_EQ(DetectArchive(Fixture("zip/app.jar")).type, atJar);
  EXPECT_EQ(DetectArchive(Fixture("zip/jar-as.zip")).type, atZip);
}

TEST(Detect, FixturesMadeByTheTools) {
  struct Case {
    const char* file;
    TArcType type;
    std::int64_t start;
  } cases[] = {{"zip/deflated.zip", atZip, 0},  {"zip/stored.zip", atZip, 0},
               {"zip/sevenzip.zip", atZip, 0},  {"zip/stream.zip", atZip, 0},
               {"zip/crypt.zip", atZip, 0},     {"zip/sfx.exe", atZipExe, 20480}};
  for (const auto& c : cases) {
    DetectResult r = DetectArchive(Fixture(c.file));
    EXPECT_EQ(r.type, c.type) << c.file;
    EXPECT_EQ(r.archive_start, c.start) << c.file;
  }
}

TEST(Detect, SharedSamplesOfOtherArchivers) {
  struct Case {
    const char* file;
    TArcType type;
  } cases[] = {{"ace/license1.ace", atAce}, {"arc/store.arc", atArc}, {"arc/cpm.arc", atArc},
               {"arc/Arc.squeezed.arc", atArc}, {"arc/Arc.crunched.arc", atArc}, {"arc/squashed.arc", atArc},   {"arj/stored.arj", atArj},
               {"cab/normal_2files_1folder.cab", atCab}, {"ha/asc.ha", atHA},
               {"zoo/store.zoo", atZoo},   {"compress/LICENSE.Z", atGZip}};
  // The whole test is skipped when the shared folder is absent, and each missing sample is skipped
  // on its own.
  if (SharedFixture("").empty()) GTEST_SKIP() << "../shared/fixtures is absent";
  for (const auto& c : cases) {
    if (!Exists(SharedFixture(c.file))) continue;
    EXPECT_EQ(DetectArchive(SharedFixture(c.file)).type, c.type) << c.file;
  }
}

TEST(Detect, VolumeNumbersAndArchiveFileSetter) {
  // In these cases a numbered extension gives its number plus one (a01 gives 2, r00 gives 1), and
  // any other extension returns the second argument.
  EXPECT_EQ(VolumeNumberFromName("set.a01", 1), 2);
  EXPECT_EQ(VolumeNumberFromName("set.arj", 1), 1);
  EXPECT_EQ(VolumeNumberFromName("set.rar", 0), 0);
  EXPECT_EQ(VolumeNumberFromName("set.r00", 0), 1);
  TArcLister l;
  l.SetArchiveFile(Fixture("zip/deflated.zip"));
  EXPECT_EQ(l.ArcType(), atZip);
  EXPECT_FALSE(l.ArchiveFile().empty());
  // A missing file leaves atNA and clears the stored path.
  l.SetArchiveFile(Fixture("zip/missing.zip"));
  EXPECT_EQ(l.ArcType(), atNA);
  EXPECT_TRUE(l.ArchiveFile().empty());
}

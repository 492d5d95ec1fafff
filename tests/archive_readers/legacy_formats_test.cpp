// ZIP's shrunk, reduced and imploded entries, ARC and UUE: the readers over
// the samples of other archivers (skipped when ../shared/fixtures is absent),
// and the decoders on streams built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/arc/un_arc.h"
#include "archive/arc_lister.h"
#include "archive/decoders/arc_methods.h"
#include "archive/decoders/pkware_legacy.h"
#include "archive/decoders/uudecode.h"
#include "archive/messages.h"
#include "archive/uue/un_uue.h"
#include "os/fs_write.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

bool SharedThere() { return Exists(Shared("zip-legacy")); }

bool Contains(const std::vector<int>& ids, int id) {
  for (int x : ids)
    if (x == id) return true;
  return false;
}

void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(os::WriteWholeFile(path, text));
}

}  // namespace

TEST(ZipLegacy, SharedSamplesExtractToTheOriginals) {
  if (!SharedThere()) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  const auto exe = FileBytes(Shared("originals/test.exe"));
  const auto jpg = FileBytes(Shared("originals/test.jpg"));
  struct Case {
    const char* archive;
    const char* exe_entry;
    const char* jpg_entry;
  };
  const Case cases[] = {
      {"Zip.shrink.zip", "TEST.EXE", "TEST.JPG"},   {"Zip.reduce1.zip", "TEST.EXE", "TEST.JPG"},
      {"Zip.reduce2.zip", "TEST.EXE", "TEST.JPG"},  {"Zip.reduce3.zip", "TEST.EXE", "TEST.JPG"},
      {"Zip.reduce4.zip", "TEST.EXE", "TEST.JPG"},  {"Zip.implode.zip", "EXE/TEST.EXE", "JPG/TEST.JPG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    TempFolder dir;
    auto x = ExtractorFor(Shared(std::string("zip-legacy/") + c.archive));
    ASSERT_TRUE(x);
    RunResult r = ExtractAll(*x, Shared(std::string("zip-legacy/") + c.archive), dir.Dir());
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(r.errors.empty());
    for (const auto& [name, pass] : r.verdicts) EXPECT_TRUE(pass) << name;
    EXPECT_EQ(FileBytes(dir.File(c.exe_entry)), exe);
    EXPECT_EQ(FileBytes(dir.File(c.jpg_entry)), jpg);
  }
  // The small samples of another suite: each passes its stored CRC.
  for (const char* name : {"zip2-shrink.zip", "zip2-reduce.zip", "zip2-implode.zip"}) {
    SCOPED_TRACE(name);
    TempFolder dir;
    auto x = ExtractorFor(Shared(std::string("zip-legacy/") + name));
    ASSERT_TRUE(x);
    RunResult r = ExtractAll(*x, Shared(std::string("zip-legacy/") + name), dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.verdicts.size(), 1u);
    EXPECT_TRUE(r.verdicts.begin()->second);
  }
}

TEST(ZipLegacy, ZipCryptoWithoutAPasswordIsSkipped) {
  if (!SharedThere()) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  TempFolder dir;
  auto x = ExtractorFor(Shared("zip-legacy/zipcrypto.zip"));
  ASSERT_TRUE(x);
  RunResult r = ExtractAll(*x, Shared("zip-legacy/zipcrypto.zip"), dir.Dir());
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(Contains(r.errors, msgEventNotAssigned));
}

TEST(ZipLegacy, DamagedStreamsEndCleanly) {
  // Random bytes and cut streams: every decoder ends with a status, never
  // writes more than asked.
  std::vector<std::uint8_t> junk(3000);
  std::uint32_t seed = 12345;
  for (auto& b : junk) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  for (int n : {0, 1, 7, 100, 3000}) {
    std::vector<std::uint8_t> part(junk.begin(), junk.begin() + n);
    MemorySink a, b, c;
    MemorySource sa(part), sb(part), sc(part);
    Unshrink(sa, a, 10000);
    Unreduce(sb, b, 10000, 4);
    Explode(sc, c, 10000, true, true);
    EXPECT_LE(a.bytes.size(), 10000u);
    EXPECT_LE(b.bytes.size(), 10000u);
    EXPECT_LE(c.bytes.size(), 10000u);
  }
  // A shrink control code other than 1 or 2 is damage: first literal 'A'
  // (9 bits), then 256, then 3.
  const std::uint8_t bad_control[] = {0x41, 0x00, 0x02, 0x0C, 0x00};
  MemorySource in(bad_control, sizeof bad_control);
  MemorySink out;
  EXPECT_EQ(Unshrink(in, out, 100), DecodeStatus::DataError);
  EXPECT_EQ(out.bytes, std::vector<std::uint8_t>{0x41});
  // A shrunk entry with no data: its first literal cannot be read (the
  // reader reports 25111 "Bad block" for this status).
  MemorySource none(bad_control, 0);
  EXPECT_EQ(Unshrink(none, out, 100), DecodeStatus::DataError);
}

TEST(Arc, RunLengthExpansion) {
  struct Case {
    std::vector<std::uint8_t> in, out;
  };
  const Case cases[] = {
      {{0x41, 0x90, 0x05}, {0x41, 0x41, 0x41, 0x41, 0x41}},
      {{0x41, 0x90, 0x00}, {0x41, 0x90}},
      // A literal 0x90 does not become the byte a run repeats (arc, nomarch).
      {{0x41, 0x90, 0x00, 0x90, 0x04}, {0x41, 0x90, 0x41, 0x41, 0x41}},
  };
  for (const Case& c : cases) {
    MemorySink sink;
    Rle90Sink runs(sink);
    // Byte by byte, so a run marker at a block's end is carried over.
    for (std::uint8_t b : c.in) ASSERT_TRUE(runs.Write(&b, 1));
    ASSERT_TRUE(runs.Flush());
    EXPECT_EQ(sink.bytes, c.out);
  }
}

// rle.arc: a method-3 entry whose run follows a literal 0x90; its CRC is the
// one `arc` and `nomarch` check.
TEST(Arc, RunAfterALiteralMarkerPassesItsCheck) {
  TempFolder dir;
  TUnArc x;
  RunResult r = ExtractAll(x, Fixture("arc/rle.arc"), dir.Dir());
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_TRUE(r.verdicts["RLE.BIN"]);
  EXPECT_EQ(FileBytes(dir.File("RLE.BIN")), (std::vector<std::uint8_t>{0x41, 0x90, 0x41, 0x41, 0x41}));
}

// folder.arc: A.TXT, the folder SUB holding IN.TXT, then B.TXT. The listing
// and the reader both put the folder in front of the names inside it and
// read on after the folder's end marker, so a listed name extracts by itself.
TEST(Arc, FolderEntriesListAndExtractAlike) {
  const std::string sub_in = std::string("SUB") + os::kPathSeparator + "IN.TXT";
  TArcLister l;
  l.SetArchiveFile(Fixture("arc/folder.arc"));
  EXPECT_EQ(l.ArcType(), atArc);
  l.FileSpec = {"*.*"};
  TStrings names;
  ASSERT_TRUE(l.ListMatchingNames(names));
  EXPECT_EQ(names, (TStrings{"A.TXT", sub_in, "B.TXT"}));
  {
    TempFolder dir;
    TUnArc x;
    RunResult r = ExtractAll(x, Fixture("arc/folder.arc"), dir.Dir());
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(FileBytes(dir.File("SUB/IN.TXT")), (std::vector<std::uint8_t>{'i', 'n', 'n', 'e', 'r', '\n'}));
    EXPECT_EQ(FileBytes(dir.File("B.TXT")), (std::vector<std::uint8_t>{'b', 'r', 'a', 'v', 'o', '\n'}));
  }
  {
    TempFolder dir;
    TUnArc x;
    x.SetArchiveFile(Fixture("arc/folder.arc"));
    x.SetExtractDir(dir.Dir());
    x.FileSpec = {sub_in};
    EXPECT_EQ(x.Extract(), 1);
    EXPECT_TRUE(Exists(dir.File("SUB/IN.TXT")));
  }
}

TEST(Arc, SqueezeTrees) {
  // Two nodes: node 0 -> (node 1, 'B'), node 1 -> ('A', end). Codes: A = 00,
  // B = 1, end = 01; "A B end" = bits 0,0,1,0,1 -> 0x14.
  std::vector<std::uint8_t> s = {2, 0};
  auto put16 = [&](int v) {
    s.push_back(static_cast<std::uint8_t>(v & 0xFF));
    s.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  put16(1);
  put16(-('B' + 1));
  put16(-('A' + 1));
  put16(-257);
  s.push_back(0x14);
  MemorySource in(s);
  MemorySink out;
  EXPECT_EQ(Unsqueeze(in, out), DecodeStatus::Ok);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "AB");
  // A node count above 256, and a child outside the tree.
  const std::uint8_t too_many[] = {0x01, 0x02};
  MemorySource in2(too_many, 2);
  EXPECT_EQ(Unsqueeze(in2, out), DecodeStatus::DataError);
  std::vector<std::uint8_t> outside = {1, 0};
  for (int v : {5, 5}) {
    outside.push_back(static_cast<std::uint8_t>(v));
    outside.push_back(0);
  }
  outside.push_back(0);
  MemorySource in3(outside);
  EXPECT_EQ(Unsqueeze(in3, out), DecodeStatus::DataError);
}

TEST(Arc, SharedSamplesExtract) {
  if (!Exists(Shared("arc"))) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  const auto license = FileBytes(Shared("expected-LICENSE-apache2.txt"));
  // Samples whose first entry is squeezed or packed are not told apart as ARC
  // by detection: the reader is run on them directly.
  for (const char* name : {"store.arc", "cpm.arc", "crunch.arc", "crunch2.arc", "squashed.arc", "Arc.squeezed.arc",
                           "Arc.crunched.arc", "Arc.squashed.arc"}) {
    SCOPED_TRACE(name);
    TempFolder dir;
    TUnArc x;
    RunResult r = ExtractAll(x, Shared(std::string("arc/") + name), dir.Dir());
    EXPECT_GE(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.verdicts.size(), static_cast<std::size_t>(r.count));
    for (const auto& [entry, pass] : r.verdicts) EXPECT_TRUE(pass) << entry;
    if (Exists(dir.File("LICENSE"))) {
      EXPECT_EQ(FileBytes(dir.File("LICENSE")), license);
    }
  }
  {
    TempFolder dir;
    TUnArc x;
    RunResult r = ExtractAll(x, Shared("arc/wrongcrc16.arc"), dir.Dir(), false);
    EXPECT_TRUE(Contains(r.errors, msgCrcFailed));
  }
  {
    // Enciphered with a password: the data does not decode as method 8.
    TempFolder dir;
    TUnArc x;
    RunResult r = ExtractAll(x, Shared("arc/license_cypted.arc"), dir.Dir(), false);
    EXPECT_TRUE(Contains(r.errors, msgCrcFailed));
  }
  {
    // Garbled with "SECRET": the first of the passwords that decodes the
    // entry to its CRC is taken; a password is not applied to plain entries.
    for (const char* archive : {"arc/license_cypted.arc", "arc/crunch.arc"}) {
      SCOPED_TRACE(archive);
      TempFolder dir;
      TUnArc x;
      x.Passwords = {"wrong", "SECRET"};
      RunResult r = ExtractAll(x, Shared(archive), dir.Dir());
      EXPECT_EQ(r.count, 1);
      EXPECT_TRUE(r.errors.empty());
      ASSERT_EQ(r.verdicts.size(), 1u);
      EXPECT_TRUE(r.verdicts.begin()->second);
      EXPECT_EQ(FileBytes(dir.File("LICENSE")), license);
    }
    TempFolder dir;
    TUnArc x;
    x.Passwords = {"secret"};
    RunResult r = ExtractAll(x, Shared("arc/license_cypted.arc"), dir.Dir(), false);
    EXPECT_TRUE(Contains(r.errors, msgCrcFailed));
  }
}

namespace {

// uuencode of `data` in the given alphabet (64 characters, count by the same).
std::string Encode(const std::string& data, const std::string& alphabet) {
  std::string text;
  for (std::size_t at = 0; at < data.size(); at += 45) {
    const std::size_t n = std::min<std::size_t>(45, data.size() - at);
    text.push_back(alphabet[n]);
    for (std::size_t i = 0; i < n; i += 3) {
      std::uint32_t g = 0;
      for (int k = 0; k < 3; ++k)
        g = (g << 8) | (at + i + k < at + n ? static_cast<std::uint8_t>(data[at + i + k]) : 0u);
      for (int k = 3; k >= 0; --k) text.push_back(alphabet[(g >> (6 * k)) & 63]);
    }
    text += "\n";
  }
  return text;
}

std::string UuChars() {
  std::string s(1, '`');
  for (char c = '!'; c <= '_'; ++c) s.push_back(c);
  return s;
}
const std::string kXxChars = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

// Headers today's uuencode writes: any octal mode of one to four digits, a
// name with blanks (the rest of the line), CR LF lines, an empty file.
TEST(Uue, BeginLinesOfTodaysEncoders) {
  struct Case {
    const char* fixture;
    std::string name;
    std::string data;
  } cases[] = {
      {"uue/readonly.uue", "readonly.txt", "read only\n"},
      {"uue/blanks.uue", "my file.bin", "\177ELF but not really\n"},
      {"uue/zeromode.uue", "zeromode.txt", "four digits\n"},
      {"uue/empty.uue", "empty.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TArcLister l;
    l.SetArchiveFile(Fixture(c.fixture));
    EXPECT_EQ(l.ArcType(), atUUE);
    l.FileSpec = {"*.*"};
    TStrings names;
    ASSERT_TRUE(l.ListMatchingNames(names));
    EXPECT_EQ(names, TStrings{c.name});
    TempFolder dir;
    TUUDecode x;
    RunResult r = ExtractAll(x, Fixture(c.fixture), dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_TRUE(Exists(dir.File(c.name)));
    const auto bytes = FileBytes(dir.File(c.name));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.data);
  }
  // No "begin" line within MaxHeaderLines lines: nothing to name the output,
  // so creating it fails (25235); with confirmed overwrites it is not accepted.
  TempFolder dir;
  std::string text;
  for (int i = 0; i < 3; ++i) text += "line\n";
  text += "begin 644 late.txt\n&86)C9&5F\n`\nend\n";
  WriteText(dir.Dir() + "late.uue", text);
  for (const bool confirm : {false, true}) {
    TempFolder out;
    TUUDecode x;
    x.MaxHeaderLines = 3;
    x.ConfirmOverwrites = confirm;
    RunResult r = ExtractAll(x, dir.Dir() + "late.uue", out.Dir());
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.errors, confirm ? std::vector<int>{} : std::vector<int>{msgOpenError});
    EXPECT_FALSE(Exists(out.File("late.txt")));
  }
}

TEST(Uue, AlphabetsTablesAndMissingEnd) {
  std::string data;
  for (int i = 0; i < 200; ++i) data.push_back(static_cast<char>(i * 7));
  std::string shuffled = kXxChars;
  std::reverse(shuffled.begin(), shuffled.end());
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
    bool eol_missing;
  };
  const Case cases[] = {
      {"uuencode", "begin 644 out.bin\n" + Encode(data, UuChars()) + "`\nend\n", data, false},
      {"xxencode", "begin 644 out.bin\n" + Encode(data, kXxChars) + "+\nend\n", data, false},
      {"short line only", "begin 644 out.bin\n" + Encode("abc", UuChars()) + "end\n", "abc", false},
      {"CR LF lines", "begin 644 out.bin\r\n" + Encode("hello", UuChars()).insert(9, "\r") + "end\r\n", "hello",
       false},
      {"table header",
       "table\n" + shuffled.substr(0, 32) + "\n" + shuffled.substr(32) + "\nbegin 644 out.bin\n" +
           Encode(data, shuffled) + "end\n",
       data, false},
      {"no end line", "begin 644 out.bin\n" + Encode(data, UuChars()), data, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string src = dir.File("in.uue");
    WriteText(src, c.text);
    TempFolder out;
    TUUDecode x;
    RunResult r = ExtractAll(x, src, out.Dir());
    EXPECT_EQ(r.count, 1);
    const auto got = FileBytes(out.File("out.bin"));
    EXPECT_EQ(std::string(got.begin(), got.end()), c.expected);
    EXPECT_EQ(Contains(r.errors, msgEolNotFound), c.eol_missing);
  }
}

// An existing file stays until its replacement has passed: a text cut before
// its "end" line leaves it as it was; a whole one replaces it.
TEST(Uue, CutTextLeavesAnExistingFile) {
  std::string data(5000, 'x');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13);
  const std::string whole = "begin 644 out.bin\n" + Encode(data, UuChars()) + "`\nend\n";
  struct Case {
    const char* what;
    std::string text;
    bool replaces;
  };
  const Case cases[] = {
      {"cut inside the data", whole.substr(0, whole.size() / 2), false},
      {"cut before the end line", whole.substr(0, whole.size() - 4), false},
      {"whole", whole, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string src = dir.File("in.uue");
    WriteText(src, c.text);
    TempFolder out;
    WriteText(out.File("out.bin"), "the user's file");
    TUUDecode x;
    RunResult r = ExtractAll(x, src, out.Dir());
    const auto got = FileBytes(out.File("out.bin"));
    EXPECT_EQ(std::string(got.begin(), got.end()), c.replaces ? data : "the user's file");
    EXPECT_EQ(x.CompletedCount(), c.replaces ? 1 : 0);
    ASSERT_EQ(r.verdicts.size(), 1u);
    EXPECT_EQ(r.verdicts.begin()->second, c.replaces);
  }
}

// The reader takes the input in blocks of 256 KB: lines that cross a block
// end, with CR LF endings split there too, decode as the others.
TEST(Uue, LinesAcrossReadBlocks) {
  std::string data;
  for (int i = 0; i < 600000; ++i) data.push_back(static_cast<char>((i * 131) ^ (i >> 9)));
  std::string lf = Encode(data, UuChars()), crlf;
  for (const char c : lf) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  for (const std::string* body : {&lf, &crlf}) {
    SCOPED_TRACE(body == &lf ? "LF" : "CR LF");
    TempFolder dir;
    const std::string src = dir.File("in.uue");
    WriteText(src, "begin 644 out.bin\n" + *body + "`\nend\n");
    TempFolder out;
    TUUDecode x;
    RunResult r = ExtractAll(x, src, out.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    const auto got = FileBytes(out.File("out.bin"));
    EXPECT_TRUE(std::string(got.begin(), got.end()) == data);
  }
}

TEST(Uue, LineDecoding) {
  const UuAlphabet uu = UuencodeAlphabet();
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(DecodeUuLine(uu, "#86)C", out));  // "abc"
  EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
  out.clear();
  EXPECT_FALSE(DecodeUuLine(uu, "", out));
  EXPECT_FALSE(DecodeUuLine(uu, "\x7f" "abc", out));
  EXPECT_TRUE(out.empty());
  // A line shorter than its count: the missing characters count as zeros.
  EXPECT_TRUE(DecodeUuLine(uu, "#86", out));
  EXPECT_EQ(out.size(), 3u);
}

// The pair-table decoder the reader uses gives what DecodeUuLine gives, for
// lines of every length and count, with characters inside and outside each
// alphabet (spaces, control bytes, bytes above 127).
TEST(Uue, LineDecoderAgreesWithDecodeUuLine) {
  std::string table;
  for (int i = 0; i < 64; ++i) table.push_back(static_cast<char>(0xC0 + i));
  const UuAlphabet alphabets[] = {UuencodeAlphabet(), XxencodeAlphabet(), AlphabetFrom(table, '\xED')};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  int decoded = 0;
  for (const UuAlphabet& alphabet : alphabets) {
    const UuLineDecoder decoder(alphabet);
    std::string members;
    for (int c = 0; c < 256; ++c)
      if (alphabet.value[c] >= 0) members.push_back(static_cast<char>(c));
    for (int round = 0; round < 3000; ++round) {
      std::string line;
      const std::size_t length = next() % 90;
      for (std::size_t i = 0; i < length; ++i) {
        const unsigned pick = next() % 16;
        line.push_back(pick == 0 ? static_cast<char>(next() % 256) : members[next() % members.size()]);
      }
      std::vector<std::uint8_t> expected;
      const bool ok = DecodeUuLine(alphabet, line, expected);
      std::vector<std::uint8_t> got(UuLineDecoder::kMaxLineBytes, 0xEE);
      const int n = decoder.Decode(line, got.data());
      ASSERT_EQ(n >= 0, ok) << line;
      if (!ok) continue;
      got.resize(static_cast<std::size_t>(n));
      ASSERT_EQ(got, expected) << line;
      decoded += n > 0;
    }
  }
  EXPECT_GT(decoded, 3000);
}

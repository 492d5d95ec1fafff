// TUnTar, TUnGZip, TUnLha and TUnArj over fixtures made by the real tools:
// byte-exact output, counts, verdicts, the listing's names, sizes and dates,
// and the error paths of damaged archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "archive/arc_lister.h"
#include "archive/messages.h"
#include "archive/arj/un_arj.h"
#include "archive/gzip/un_gzip.h"
#include "archive/lha/un_lha.h"
#include "archive/tar/un_tar.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

// Linear search over the ids an OnError handler collected; true as soon as one matches, false on
// an empty list.
bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Builds the expected output of a multi-member gzip stream: the bytes of `a` followed by those of
// `b`, with both inputs left as they are.
std::vector<std::uint8_t> Concat(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  auto out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Writes `bytes` as a binary file, truncating any file already there; the cut loop below relies on
// that to reuse one copy name for every prefix length.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(host_path::FromNarrow(path), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each call reads the fixture again and returns a fresh vector, so tests that need the bytes more
// than once keep them in a local.
const auto kText = [] { return FileBytes(Fixture("src/text.txt")); };
const auto kBinary = [] { return FileBytes(Fixture("src/docs/binary.bin")); };

// One output the extraction must produce: a "/"-separated path below the target folder and its
// exact expected content.
struct Expected {
  std::string rel;
  std::vector<std::uint8_t> bytes;
};

// One archive fixture, the type the lister must detect for it, the files it must yield (their
// number is also the expected extraction count) and paths that must stay uncreated.
struct Case {
  const char* archive;
  TArcType type;
  std::vector<Expected> files;
  std::vector<std::string> absent;  // paths that must not be created
};

}  // namespace

TEST(Readers, ExtractByteExactWithPassingVerdicts) {
  // Reads the source fixtures once for the whole table rather than once per case.
  const auto text = kText(), binary = kBinary();
  // Expected content for zero-length entries, which must still be created as files.
  const std::vector<std::uint8_t> empty;
  const std::vector<Case> cases = {
      {"tar/gnu.tar", atTar, {{"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"tar/ustar.tar", atTar, {{"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"tar/label.tar", atTar, {{"docs/binary.bin", binary}, {"empty.txt", empty}}, {"BACKUP01"}},
      {"gzip/notes.txt.gz", atGZip, {{"notes.txt", text}}, {}},
      {"gzip/noname.gz", atGZip, {{"noname", text}}, {}},
      {"gzip/two.gz", atGZip, {{"notes.txt", Concat(text, binary)}}, {}},
      {"gzip/flagtext.gz", atGZip, {{"notes.txt.txt", text}}, {}},
      {"gzip/headcrc.txt.gz", atGZip, {{"headcrc.txt", text}}, {}},
      {"compress/text.txt.Z", atGZip, {{"text.txt", text}}, {}},
      {"compress/binary12.bin.Z", atGZip, {{"binary12.bin", binary}}, {}},
      {"compress/noblock.txt.Z", atGZip, {{"noblock.txt", text}}, {}},
      {"compress/cleared.txt.Z", atGZip, {{"cleared.txt", text}}, {}},
      {"lha/h0_lh5.lzh", atLha, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"lha/h1_lh6.lzh", atLha, {{"text.txt", text}, {"docs/binary.bin", binary}}, {}},
      {"lha/h2_lh7.lzh", atLha, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"lha/h2_lh5.lzh", atLha, {{"docs/binary.bin", binary}}, {}},
      {"lha/stored.lzh", atLha, {{"text.txt", text}, {"docs/binary.bin", binary}}, {}},
      {"lha/h3_lh0.lzh", atLha, {{"text.txt", text}, {"docs/binary.bin", binary}}, {}},
      {"arj/m0.arj", atArj, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"arj/m1.arj", atArj, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"arj/m2.arj", atArj, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"arj/m3.arj", atArj, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"arj/m4.arj", atArj, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
      {"arj/folder.arj", atArj, {{"docs/binary.bin", binary}, {"text.txt", text}}, {}},
      {"arj/sfx.exe", atArjExe, {{"text.txt", text}, {"docs/binary.bin", binary}, {"empty.txt", empty}}, {}},
  };
  // Each case goes through detection, extractor creation, extraction into its own folder, then
  // checks on count, errors, verdicts, file bytes and absent paths.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    TArcLister lister;
    lister.SetArchiveFile(Fixture(c.archive));
    EXPECT_EQ(lister.ArcType(), c.type);
    // The extractor comes from the detected type, so a wrong detection shows up both in the EXPECT
    // above and in the checks that follow.
    auto x = CreateExtractor(lister.ArcType());
    // An ASSERT inside the loop ends the whole test, so the remaining cases are not run after a
    // failed creation.
    ASSERT_TRUE(x);
    // A new folder per case, removed when the iteration ends, so one case's outputs cannot satisfy
    // another's checks.
    TempFolder dir;
    RunResult r = ExtractAll(*x, Fixture(c.archive), dir.Dir());
    EXPECT_EQ(r.count, static_cast<int>(c.files.size()));
    // Prints the first collected id, or 0 when there is none, to name the failure.
    EXPECT_TRUE(r.errors.empty()) << "first error " << (r.errors.empty() ? 0 : r.errors[0]);
    // Only the verdicts that OnEnd actually reported are checked; an empty map passes this line.
    for (const auto& [name, pass] : r.verdicts) EXPECT_TRUE(pass) << name;
    for (const auto& f : c.files) EXPECT_EQ(FileBytes(dir.File(f.rel)), f.bytes) << f.rel;
    // For the label case, the label "BACKUP01" must not be written as a file.
    for (const auto& a : c.absent) EXPECT_FALSE(Exists(dir.File(a))) << a;
  }
}

TEST(Readers, SharedLhaAndArjSamples) {
  // The shared samples live outside the fixture tree; without them the test is skipped, not
  // failed.
  if (!Exists(Shared("lha"))) GTEST_SKIP() << "shared fixtures not found";
  struct Shared_ {
    const char* archive;
    std::vector<std::string> files;
  } cases[] = {
      {"lha/lha_amiga_122_lh1.lzh", {"gpl-2"}},
      {"lha/lengths_lh1-0.lzh", {}},
      {"lha/lengths_lh1-64k.lzh", {}},
      {"lha/lha_amiga_122_lh4.lzh", {}},
      {"lha/explzh_723_h0_lh5.lzh", {}},
      {"lha/explzh_723_h1_lh6.lzh", {}},
      {"lha/explzh_723_h2_lh7.lzh", {}},
      {"lha/explzh_723_h2_subdir.lzh", {"subdir/subdir2/hello.txt"}},
      {"lha/explzh_723_h1_subdir.lzh", {}},
      {"lha/lha_os9_211c_h2_lh1.lzh", {}},
      {"arj/method1.arj", {"LICENSE"}},
      {"arj/method2.arj", {"LICENSE"}},
      {"arj/method3.arj", {"LICENSE"}},
      {"arj/method4.arj", {"LICENSE"}},
      {"arj/stored.arj", {"LICENSE"}},
      {"arj/Arj.method4.arj", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    // The type here is whatever the lister detects, since this table states no expected type.
    auto x = ExtractorFor(Shared(c.archive));
    ASSERT_TRUE(x);
    TempFolder dir;
    RunResult r = ExtractAll(*x, Shared(c.archive), dir.Dir());
    // Cases with an empty file list are checked only for count, errors and verdicts.
    EXPECT_GE(r.count, 1);
    EXPECT_TRUE(r.errors.empty()) << "first error " << (r.errors.empty() ? 0 : r.errors[0]);
    // Unlike the first test, at least one verdict must be reported here.
    EXPECT_FALSE(r.verdicts.empty());
    for (const auto& [name, pass] : r.verdicts) EXPECT_TRUE(pass) << name;
    for (const auto& f : c.files) EXPECT_TRUE(Exists(dir.File(f))) << f;
    // Every case listing "LICENSE" first is compared byte for byte with the shared expected copy.
    if (!c.files.empty() && c.files[0] == "LICENSE") {
      EXPECT_EQ(FileBytes(dir.File("LICENSE")), FileBytes(Shared("expected-LICENSE-apache2.txt")));
    }
  }
}

// The listing and the extraction agree on every entry's name, size and date.
TEST(Readers, ListingAgreesWithExtraction) {
  // Covers every format, since each entry's name, size and date are compared between listing and
  // extraction.
  std::vector<std::string> archives = {"tar/gnu.tar",    "tar/ustar.tar",    "tar/label.tar",
                                       "lha/h0_lh5.lzh", "lha/h1_lh6.lzh",   "lha/h2_lh7.lzh",
                                       "lha/stored.lzh", "lha/h3_lh0.lzh",   "arj/m1.arj",
                                       "arj/m4.arj",
                                       "arj/folder.arj", "gzip/notes.txt.gz", "gzip/noname.gz"};
  for (const auto& a : archives) {
    SCOPED_TRACE(a);
    TArcLister lister;
    lister.SetArchiveFile(Fixture(a));
    struct Listed {
      std::string name;
      std::int64_t size;
      TDateTime date;
    };
    std::vector<Listed> listed;
    // The current entry is read inside the OnRead event, and its fields are copied out then, so
    // later reads cannot change what was recorded.
    lister.OnRead = [&](TArcCommon&, int, int) {
      const TArcEntry& e = lister.Entry();
      listed.push_back({e.file_name, e.unpacked_size, e.date});
    };
    lister.FileSpec = {"*.*"};
    // The lister must succeed and report at least one entry; otherwise the comparisons below would
    // prove nothing.
    ASSERT_TRUE(lister.List());
    ASSERT_FALSE(listed.empty());
    auto x = CreateExtractor(lister.ArcType());
    TempFolder dir;
    RunResult r = ExtractAll(*x, Fixture(a), dir.Dir());
    int files = 0;
    for (const auto& l : listed) {
      // The listed name is joined to the folder as it stands; the existence check below requires
      // it to match the extracted path.
      std::string path = dir.Dir() + l.name;
      // Directory entries are skipped and left out of the file count.
      if (IsDirectory(path)) continue;
      ++files;
      ASSERT_TRUE(Exists(path)) << l.name;
      // OnEnd must have reported a verdict under the same name the listing gave.
      EXPECT_TRUE(r.verdicts.count(l.name)) << l.name;
      EXPECT_EQ(static_cast<std::int64_t>(FileSize(path)), l.size) << l.name;
      // Dates are compared in days with a tolerance of 2.5 seconds (2.5 / 86400): the file's
      // modified time goes through a DOS stamp, which stores seconds in two-second steps.
      EXPECT_NEAR(TArcCommon::DosStampToDateTime(os::FileModifiedDosStamp(path)), l.date, 2.5 / 86400)
          << l.name;
    }
    // The extraction count must equal the number of non-directory entries listed.
    EXPECT_EQ(files, r.count);
  }
}

TEST(Readers, GarbledArjNeedsThePassword) {
  // With the password handler: every entry extracted and checked.
  {
    TUnArj x;
    int asked = 0;
    // The handler counts its calls and always answers "SECRET".
    x.OnGetPassword = [&](TArcCommon&, const std::string&, std::string& pw, bool& again) {
      ++asked;
      pw = "SECRET";
      again = true;
    };
    TempFolder dir;
    RunResult r = ExtractAll(x, Fixture("arj/garbled.arj"), dir.Dir());
    EXPECT_EQ(r.count, 2);
    // Two entries but one call: the answer given for the first entry is used again for the second.
    EXPECT_EQ(asked, 1);  // the password is kept for the next entry
    EXPECT_EQ(FileBytes(dir.File("text.txt")), kText());
    EXPECT_EQ(FileBytes(dir.File("docs/binary.bin")), kBinary());
    for (const auto& [name, pass] : r.verdicts) EXPECT_TRUE(pass) << name;
  }
  // A wrong answer is asked again up to PasswordAttempts times, then the
  // entries are left out.
  {
    TUnArj x;
    int asked = 0;
    // Always gives the same wrong answer, so every attempt fails.
    x.OnGetPassword = [&](TArcCommon&, const std::string&, std::string& pw, bool& again) {
      ++asked;
      pw = "WRONG";
      again = true;
    };
    TempFolder dir;
    RunResult r = ExtractAll(x, Fixture("arj/garbled4.arj"), dir.Dir());
    EXPECT_EQ(r.count, 0);
    // Exactly three asks are expected across the run before the entries are dropped.
    EXPECT_EQ(asked, 3);
    // The failure may show as a CRC error id or as reported verdicts; either satisfies the check.
    EXPECT_TRUE(Has(r.errors, msgCrcFailed) || !r.verdicts.empty());
  }
  // No handler: reported, not extracted, the run goes on.
  {
    TUnArj x;
    TempFolder dir;
    // No OnGetPassword handler is set here.
    RunResult r = ExtractAll(x, Fixture("arj/garbled.arj"), dir.Dir());
    EXPECT_EQ(r.count, 0);
    // The missing handler is reported by id rather than ending the run; nothing is extracted.
    EXPECT_TRUE(Has(r.errors, msgEventNotAssigned));
    EXPECT_FALSE(Exists(dir.File("text.txt")));
  }
}

TEST(Readers, DamagedDataKeepsThePartialFileAndFailsTheCheck) {
  struct Damage {
    const char* archive;
    // The flipped byte lies 3000 bytes before the end, so each fixture listed must be longer than
    // that.
    std::size_t offset_from_end;  // byte flipped, counted from the end
    const char* output;
  } cases[] = {{"arj/m1.arj", 3000, "docs/binary.bin"},
               {"arj/m4.arj", 3000, "docs/binary.bin"},
               {"lha/h2_lh7.lzh", 3000, "docs/binary.bin"},
               {"lha/h0_lh5.lzh", 3000, "docs/binary.bin"},
               {"gzip/notes.txt.gz", 3000, "notes.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    TempFolder dir;
    auto bytes = FileBytes(Fixture(c.archive));
    // XOR with 0x55 changes the byte whatever its value.
    bytes[bytes.size() - c.offset_from_end] ^= 0x55;
    // Drops the fixture's subfolder: "arj/m1.arj" gives "m1.arj", so the damaged copy keeps the
    // fixture's file name.
    std::string name = std::string(c.archive).substr(std::string(c.archive).find('/') + 1);
    std::string copy = dir.Dir() + name;
    WriteFile(copy, bytes);
    TempFolder out;
    auto x = ExtractorFor(copy);
    ASSERT_TRUE(x);
    // No OnEnd handler here; the failure is read from the error ids alone.
    RunResult r = ExtractAll(*x, copy, out.Dir(), false);
    EXPECT_TRUE(Has(r.errors, msgCrcFailed));
    // The output file must exist even though its check failed, holding what was decoded.
    EXPECT_TRUE(Exists(out.File(c.output)));
  }
}

// Cut archives: what is written is always a prefix of the right content, and
// a passing verdict (formats with a checksum) means the whole right content.
TEST(Readers, TruncatedArchivesKeepCorrectPrefixes) {
  const auto text = kText(), binary = kBinary();
  struct Cut {
    const char* archive;
    std::map<std::string, std::vector<std::uint8_t>> outputs;
    bool checksummed;
  } cases[] = {{"tar/gnu.tar", {{"docs/binary.bin", binary}}, false},
               {"gzip/two.gz", {{"notes.txt", Concat(text, binary)}}, true},
               {"compress/cleared.txt.Z", {{"cleared.txt", text}}, false},
               {"lha/h1_lh6.lzh", {{"text.txt", text}, {"docs/binary.bin", binary}}, true},
               {"lha/h2_lh7.lzh", {{"text.txt", text}, {"docs/binary.bin", binary}}, true},
               {"arj/m4.arj", {{"text.txt", text}, {"docs/binary.bin", binary}}, true},
               {"arj/m1.arj", {{"text.txt", text}, {"docs/binary.bin", binary}}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const auto bytes = FileBytes(Fixture(c.archive));
    TempFolder dir;
    std::string name = std::string(c.archive).substr(std::string(c.archive).find('/') + 1);
    // About 23 prefix lengths per archive, starting at 16 bytes. For a 4600-byte archive the step
    // is 4600 / 23 + 1 = 201, giving cuts 16, 217, …, 4438: 23 lengths in all.
    for (std::size_t cut = 16; cut < bytes.size(); cut += bytes.size() / 23 + 1) {
      SCOPED_TRACE(cut);
      std::string copy = dir.Dir() + name;
      // The same copy name is overwritten for each length, and each length gets a fresh output
      // folder.
      WriteFile(copy, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
      TempFolder out;
      auto x = ExtractorFor(copy);
      // Short prefixes may not be recognised as any type; those lengths are skipped.
      if (!x) continue;  // too short to be recognised
      RunResult r = ExtractAll(*x, copy, out.Dir());
      for (const auto& [rel, want] : c.outputs) {
        // A cut may stop an entry before its file is created; a missing output is allowed.
        if (!Exists(out.File(rel))) continue;
        auto got = FileBytes(out.File(rel));
        // Checked first because the three-iterator std::equal below reads as many bytes from
        // `want` as `got` holds.
        ASSERT_LE(got.size(), want.size()) << rel;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << rel;
        // Verdicts are keyed by names using the platform separator, while the table uses "/"; the
        // key is converted before the lookup.
        std::string entry = rel;
        for (char& ch : entry)
          if (ch == '/') ch = os::kPathSeparator;
        auto verdict = r.verdicts.find(entry);
        // Only formats with a checksum make a passing verdict imply a complete file; for the
        // others, being a correct prefix is enough.
        if (c.checksummed && verdict != r.verdicts.end() && verdict->second) {
          EXPECT_EQ(got, want) << rel;
        }
      }
    }
  }
}

TEST(Readers, UnsupportedAndTooNewEntriesAreLeftOut) {
  TempFolder dir;
  // A method without a decoder in the first entry of an LHA archive (a
  // level-0 header has no header checksum check here): reported, the other
  // entries extracted; an id that is no "-lh?-" the same way.
  for (const char* id : {"-lh3-", "-lh2-", "-lh9-", "-lhq-", "-lzx-", "-lz5-"}) {
    SCOPED_TRACE(id);
    auto lha = FileBytes(Fixture("lha/h0_lh5.lzh"));
    // In this level-0 header the method id fills bytes 2 to 6 ("-lh5-"); this checks the fifth id
    // character before all five are replaced.
    ASSERT_EQ(lha[5], '5');
    // Copies exactly five characters, with no terminator, over the old id.
    std::copy(id, id + 5, lha.begin() + 2);
    WriteFile(dir.Dir() + "method.lzh", lha);
    TempFolder out;
    TUnLha x;
    RunResult r = ExtractAll(x, dir.Dir() + "method.lzh", out.Dir());
    EXPECT_TRUE(Has(r.errors, msgUnsupportedMethod));
    // The fixture holds three entries; the first is skipped, so two are extracted.
    EXPECT_EQ(r.count, 2);
    EXPECT_FALSE(Exists(out.File("text.txt")));
    EXPECT_EQ(FileBytes(out.File("docs/binary.bin")), kBinary());
  }
  // ARJ: minimum version 6 in the first file header: 25402, not selected.
  auto arj = FileBytes(Fixture("arj/m1.arj"));
  // The main header's basic-header length is little-endian in bytes 2 and 3 after the 4 leading
  // bytes; six more bytes are added to reach the first file header, so no extended header may
  // follow it.
  std::size_t second = 4 + (arj[2] | (arj[3] << 8)) + 6;  // after the main header
  // Guards the computed offset by checking the byte expected at a header's start.
  ASSERT_EQ(arj[second], 0x60);
  // The edit is made before ResealArjHeader is called on the same header offset.
  arj[second + 6] = 6;
  ResealArjHeader(arj, second);
  WriteFile(dir.Dir() + "v6.arj", arj);
  {
    TempFolder out;
    TUnArj x;
    RunResult r = ExtractAll(x, dir.Dir() + "v6.arj", out.Dir());
    EXPECT_TRUE(Has(r.errors, msgVersionError));
    // The first of the three entries is refused, and the other two are still extracted.
    EXPECT_EQ(r.count, 2);
    EXPECT_FALSE(Exists(out.File("text.txt")));
  }
  // GZIP with the encrypted flag: reported, an empty file.
  auto gz = FileBytes(Fixture("gzip/notes.txt.gz"));
  // Byte 3 of a gzip header is the flag byte; this sets the bit this test treats as encryption.
  gz[3] |= 0x20;
  WriteFile(dir.Dir() + "locked.txt.gz", gz);
  {
    TempFolder out;
    TUnGZip x;
    RunResult r = ExtractAll(x, dir.Dir() + "locked.txt.gz", out.Dir());
    EXPECT_TRUE(Has(r.errors, msgPasswordProtected));
    // The output file is still created, with zero length.
    EXPECT_EQ(FileSize(out.File("notes.txt")), 0u);
  }
}

TEST(Readers, GzipOutputNames) {
  // .tgz without a stored name: the archive's name less ".tgz"; a stored
  // x.tgz becomes x.tar, and that TAR is what tar itself would read.
  {
    TempFolder out;
    TUnGZip x;
    RunResult r = ExtractAll(x, Fixture("gzip/pack.tgz"), out.Dir());
    EXPECT_EQ(r.count, 1);
    // With no stored name, "pack.tgz" yields "pack".
    EXPECT_TRUE(Exists(out.File("pack")));
    // Without an OnNestedTarFile handler the TAR header is reported and the
    // data written as it is.
    EXPECT_TRUE(Has(r.errors, msgEventNotAssigned));
  }
  {
    TempFolder out;
    TUnGZip x;
    RunResult r = ExtractAll(x, Fixture("gzip/named.tgz.gz"), out.Dir());
    EXPECT_EQ(r.count, 1);
    ASSERT_TRUE(Exists(out.File("x.tar")));
    TempFolder inner;
    TUnTar tar;
    // The produced TAR is read by this library's own TUnTar to confirm its contents.
    RunResult t = ExtractAll(tar, out.File("x.tar"), inner.Dir());
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(FileBytes(inner.File("docs/binary.bin")), kBinary());
  }
  // The nested-TAR mode, switched on by its handler: the TAR is unpacked too.
  {
    TempFolder out;
    TUnGZip x;
    std::string changed;
    // Setting `untar` turns on nested unpacking; without this handler the previous cases report
    // msgEventNotAssigned.
    x.OnNestedTarFile = [](TArcCommon&, const std::string&, bool& untar) { untar = true; };
    x.OnChangeArchive = [&](TArcCommon&, const std::string& name, TArcType type) {
      if (type == atTar) changed = name;
    };
    ExtractAll(x, Fixture("gzip/named.tgz.gz"), out.Dir());
    EXPECT_EQ(FileBytes(out.File("binary.bin")), kBinary());  // stored folders off
    // OnChangeArchive must fire at least once with the TAR type.
    EXPECT_FALSE(changed.empty());
  }
}

TEST(Readers, AsciiTranslationForGzipOnly) {
  TempFolder out;
  TUnGZip x;
  x.AsciiTranslation = true;
  ExtractAll(x, Fixture("gzip/noname.gz"), out.Dir());
  auto bytes = FileBytes(out.File("noname"));
  auto text = kText();
  // The translated output grows by one byte per line feed in the source text.
  EXPECT_EQ(bytes.size(), text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  // A member written with the best compression (XFL 2) is left as it is.
  TempFolder out9;
  TUnGZip x9;
  x9.AsciiTranslation = true;
  ExtractAll(x9, Fixture("gzip/notes.txt.gz"), out9.Dir());
  // This member is written unchanged even though translation is on.
  EXPECT_EQ(FileBytes(out9.File("notes.txt")), text);
  TempFolder out2;
  TUnLha lha;
  lha.AsciiTranslation = true;
  ExtractAll(lha, Fixture("lha/h0_lh5.lzh"), out2.Dir());
  // The LHA reader ignores AsciiTranslation, so this output matches the source text.
  EXPECT_EQ(FileBytes(out2.File("text.txt")), text);
}

// Hostile TAR names stay inside the target folder.
TEST(Readers, TarNamesAreConfined) {
  // Builds one 512-byte ustar-style header with its data: name at offset 0, 11 octal digits of
  // size at 124 (also copied to 136), type '0' at 156, and a checksum at 148.
  auto header = [](const std::string& name, const std::string& data) {
    std::vector<std::uint8_t> b(512, 0);
    std::copy(name.begin(), name.end(), b.begin());
    std::string size = std::to_string(0);
    char octal[12];
    std::snprintf(octal, sizeof octal, "%011o", static_cast<unsigned>(data.size()));
    std::copy(octal, octal + 11, b.begin() + 124);
    std::copy(octal, octal + 11, b.begin() + 136);
    b[156] = '0';
    unsigned sum = 0;
    // The checksum adds every header byte, counting the eight bytes of the checksum field as
    // spaces (32 each).
    for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : b[i];
    // Six octal digits and a terminator, seven bytes in all, are written into the checksum field.
    std::snprintf(octal, sizeof octal, "%06o", sum);
    std::copy(octal, octal + 7, b.begin() + 148);
    std::vector<std::uint8_t> out = b;
    std::vector<std::uint8_t> body(data.begin(), data.end());
    // Data is padded to whole 512-byte blocks: "out" (3 bytes) takes one full block.
    body.resize((data.size() + 511) / 512 * 512, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  TempFolder dir;
  std::vector<std::uint8_t> tar = header("../escape.txt", "out");
  auto second = header("/abs/root.txt", "abs");
  tar.insert(tar.end(), second.begin(), second.end());
  // Two zero blocks of 512 bytes mark the end of the archive.
  tar.resize(tar.size() + 1024, 0);
  WriteFile(dir.Dir() + "evil.tar", tar);
  TempFolder out;
  TUnTar x;
  RunResult r = ExtractAll(x, dir.Dir() + "evil.tar", out.Dir());
  EXPECT_EQ(r.count, 2);
  // The ".." part of "../escape.txt" is dropped, and the file lands directly in the target folder.
  EXPECT_TRUE(Exists(out.File("escape.txt")));
  // The leading "/" is dropped, so the absolute name becomes a relative path under the target
  // folder.
  EXPECT_TRUE(Exists(out.File("abs/root.txt")));
  EXPECT_FALSE(Exists(dir.Dir() + "escape.txt"));
}

// A garbled entry in two volumes: each part is deciphered with its own
// password modifier.
TEST(Readers, GarbledArjAcrossVolumes) {
  TUnArj x;
  // This handler does not count calls; only the result of reading both volumes is checked.
  x.OnGetPassword = [](TArcCommon&, const std::string&, std::string& pw, bool& again) {
    pw = "SECRET";
    again = true;
  };
  TempFolder out;
  RunResult r = ExtractAll(x, Fixture("arj/gvol.arj"), out.Dir());
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(FileBytes(out.File("text.txt")), kText());
}

// A set of three volumes holding one entry in three parts: the parts are
// appended in turn and the whole file equals what arj itself extracts.
TEST(Readers, ArjVolumesAreFollowed) {
  if (!Exists(Shared("arj/multi"))) GTEST_SKIP() << "shared fixtures not found";
  // Volume n keeps the base name and replaces the extension: "a" plus two digits up to 99, and
  // three digits alone from 100 up.
  EXPECT_EQ(ArjVolumeName("dir/set.arj", 1), "dir/set.a01");
  EXPECT_EQ(ArjVolumeName("set.arj", 12), "set.a12");
  EXPECT_EQ(ArjVolumeName("set.arj", 100), "set.100");
  TUnArj x;
  TempFolder out;
  RunResult r = ExtractAll(x, Shared("arj/multi/test_file.arj"), out.Dir());
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(r.errors.empty()) << r.errors.size();
  ASSERT_EQ(r.verdicts.size(), 1u);
  EXPECT_TRUE(r.verdicts.begin()->second);
  auto bytes = FileBytes(out.File("TEST.ICY"));
  // Size check: 11109 + 13723 + 4981 = 29813, the three parts appended in order.
  EXPECT_EQ(bytes.size(), 29813u);  // 11109 + 13723 + 4981, as arj x -v gives
  // Without its last volume the entry is kept as far as it goes and fails.
  TempFolder partial;
  // Only the first two volumes are copied, so opening the third fails.
  for (const char* v : {"test_file.arj", "test_file.a01"})  // copies that can be deleted
    WriteFile(partial.Dir() + v, FileBytes(Shared(std::string("arj/multi/") + v)));
  TUnArj y;
  TempFolder out2;
  RunResult r2 = ExtractAll(y, partial.Dir() + "test_file.arj", out2.Dir());
  EXPECT_TRUE(Has(r2.errors, msgOpenError));
  ASSERT_EQ(r2.verdicts.size(), 1u);
  EXPECT_FALSE(r2.verdicts.begin()->second);
  // The kept file holds exactly the first two parts: 11109 + 13723 = 24832 bytes.
  EXPECT_EQ(FileBytes(out2.File("TEST.ICY")).size(), 11109u + 13723u);
}

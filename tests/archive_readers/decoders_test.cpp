// The decoders on the raw streams of real archives (found with the header
// parsers), without any container code, and on damaged streams.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "archive/arj/arj_header.h"
#include "archive/bh/bh_header.h"
#include "archive/crc.h"
#include "archive/decoders/adaptive_huffman.h"
#include "archive/decoders/arj_method4.h"
#include "archive/decoders/compress_lzw.h"
#include "archive/decoders/inflate_raw.h"
#include "archive/decoders/static_huffman.h"
#include "archive/decoders/zoo_lzw.h"
#include "archive/lha/lha_header.h"
#include "archive/zoo/zoo_header.h"
#include "tests/archive_readers/fixture_files.h"

using namespace archive;
using namespace readers_test;

namespace {

// One entry cut out of an archive by a header parser: its packed bytes, with the size and CRC its
// header states, ready to be fed straight to a decoder.
struct RawEntry {
  std::string name;
  std::string method;       // LHA method id, or "arj0".."arj4", "zoo0".."zoo2", "bh0".."bh8"
  std::vector<std::uint8_t> packed;
  std::uint64_t unpacked_size;
  std::uint32_t crc;        // CRC-16 (LHA, ZOO) or CRC-32 (ARJ, BH)
  // Chooses which checksum ExpectEntriesDecode computes over the decoded bytes.
  bool crc32 = false;
};

// Walks LHA headers from the start of the file. The walk ends at the first header that does not
// parse or whose data runs past the end, and returns the entries collected so far.
std::vector<RawEntry> LhaEntries(const std::vector<std::uint8_t>& file) {
  std::vector<RawEntry> out;
  std::uint64_t pos = 0;
  for (;;) {
    LhaHeader h;
    // Offsets are relative to the current header at `pos`, so the parser always reads its header
    // from offset 0.
    auto read = [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) -> std::size_t {
      if (pos + off >= file.size()) return 0;
      std::size_t k = std::min<std::uint64_t>(n, file.size() - pos - off);
      std::memcpy(buf, file.data() + pos + off, k);
      return k;
    };
    if (ParseLhaHeader(read, h) != LhaHeaderResult::Ok) break;
    if (pos + h.data_offset + h.packed_size > file.size()) break;
    auto begin = file.begin() + static_cast<std::ptrdiff_t>(pos + h.data_offset);
    // Keeps the 5 characters of the method id, for example "-lh5-", which DecodeEntry matches.
    out.push_back({h.name, std::string(h.method, 5), {begin, begin + h.packed_size}, h.unpacked_size, h.crc});
    // next_offset counts from this header's start, past its data, to the next header.
    pos += h.next_offset;
  }
  return out;
}

// The first header ARJ parses is the main header, which is skipped because it has no data. Each
// later header is followed directly by its packed data.
std::vector<RawEntry> ArjEntries(const std::vector<std::uint8_t>& file) {
  std::vector<RawEntry> out;
  std::uint64_t pos = 0;
  bool main = true;
  for (;;) {
    ArjHeader h;
    auto read = [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) -> std::size_t {
      if (pos + off >= file.size()) return 0;
      std::size_t k = std::min<std::uint64_t>(n, file.size() - pos - off);
      std::memcpy(buf, file.data() + pos + off, k);
      return k;
    };
    // Any result other than Ok ends the walk, including the header that ends the archive.
    if (ParseArjHeader(read, h) != ArjHeaderResult::Ok) break;
    pos += h.header_size;
    if (main) {
      main = false;
      continue;
    }
    if (pos + h.packed_size > file.size()) break;
    auto begin = file.begin() + static_cast<std::ptrdiff_t>(pos);
    out.push_back({h.name, "arj" + std::to_string(h.method), {begin, begin + h.packed_size},
                   h.unpacked_size, h.crc, true});
    // Steps over the data to the next header.
    pos += h.packed_size;
  }
  return out;
}

// The entries of a ZOO archive, walked by its directory entries.
std::vector<RawEntry> ZooEntries(const std::vector<std::uint8_t>& file) {
  // The archive header sets `pos` to the first directory entry. Data offsets and `next` are
  // absolute file offsets.
  std::vector<RawEntry> out;
  std::uint32_t pos = 0;
  if (file.size() < kZooArchiveHeaderSize || !ParseZooArchiveHeader(file.data(), pos)) return out;
  // At most 1000 entries, so a chain of `next` links that loops back cannot hang the test. A whole
  // entry record must also fit in the file.
  for (int guard = 0; guard < 1000 && std::uint64_t{pos} + kZooEntrySize <= file.size(); ++guard) {
    const ZooEntry z = ParseZooEntry(file.data() + pos);
    // Stops at a bad tag, at the entry that ends the directory, or at data that would run past the
    // file end.
    if (!z.tag_ok || z.IsEnd() || std::uint64_t{z.data_offset} + z.packed > file.size()) break;
    auto begin = file.begin() + z.data_offset;
    out.push_back({z.name, "zoo" + std::to_string(z.method), {begin, begin + z.packed}, z.unpacked, z.crc});
    pos = z.next;
  }
  return out;
}

// The entries of a BH archive, walked by their headers.
std::vector<RawEntry> BhEntries(const std::vector<std::uint8_t>& file) {
  std::vector<RawEntry> out;
  std::int64_t pos = 0;
  // BH entries lie back to back. The walk stops once fewer bytes remain than a fixed header needs.
  while (pos + static_cast<std::int64_t>(kBhHeaderSize) <= static_cast<std::int64_t>(file.size())) {
    const BhHeader h = ParseBhHeader(file.data() + pos);
    // NextOffset is past the entry's data, so this checks that the name, extra field and data all
    // lie inside the file.
    if (!h.Valid() || h.NextOffset(pos) > static_cast<std::int64_t>(file.size())) break;
    auto name = file.begin() + h.NameOffset(pos);
    // DataOffset lies past the name and the extra field, so extra bytes never reach the decoder.
    auto begin = file.begin() + h.DataOffset(pos);
    out.push_back({std::string(name, name + h.name_length), "bh" + std::to_string(h.method),
                   {begin, begin + h.packed}, h.unpacked, h.crc, true});
    pos = h.NextOffset(pos);
  }
  return out;
}

// Stored entries go through a plain copy, so their rows still check the
// container's offsets, length and CRC.
DecodeStatus Copy(ByteSource& in, ByteSink& out) {
  // Copies until the source returns 0. A negative read maps to ReadError and a refused write to
  // WriteError. The length is not checked here; the caller compares it afterwards.
  std::uint8_t buf[4096];
  for (;;) {
    const std::int64_t n = in.Read(buf, sizeof buf);
    if (n < 0) return DecodeStatus::ReadError;
    if (n == 0) return DecodeStatus::Ok;
    if (!out.Write(buf, static_cast<std::size_t>(n))) return DecodeStatus::WriteError;
  }
}

// Picks the decoder by method string. The LZW and inflate decoders get no size and must find their
// stream's end themselves; the Huffman decoders stop at unpacked_size.
DecodeStatus DecodeEntry(const RawEntry& e, ByteSource& in, ByteSink& out) {
  if (e.method == "-lh1-") return DecodeAdaptiveHuffman(in, out, e.unpacked_size);
  if (e.method == "-lh4-") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh4Params);
  if (e.method == "-lh5-") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh5Params);
  if (e.method == "-lh6-") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh6Params);
  if (e.method == "-lh7-") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh7Params);
  if (e.method == "arj1" || e.method == "arj2" || e.method == "arj3")
    return DecodeStaticHuffman(in, out, e.unpacked_size, kArjParams);
  if (e.method == "arj4") {
    return DecodeArjMethod4(in, out, e.unpacked_size);
  }
  // ZOO: 1 its own LZW, 2 the -lh5- coding; BH: 1 and 3 the -lh5- and
  // -lh6- codings, 2 and 8 deflate.
  if (e.method == "zoo1") return DecodeZooLzw(in, out);
  if (e.method == "zoo2" || e.method == "bh1") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh5Params);
  if (e.method == "bh3") return DecodeStaticHuffman(in, out, e.unpacked_size, kLh6Params);
  if (e.method == "bh2" || e.method == "bh8") return InflateRaw(in, out);
  if (e.method == "zoo0" || e.method == "bh0") return Copy(in, out);
  // An unknown method fails the test visibly, and DataError makes the caller's status check fail
  // as well.
  ADD_FAILURE() << "no decoder for " << e.method;
  return DecodeStatus::DataError;
}

// LHA and ARJ stored entries are left to the readers' tests; ZOO and BH
// stored rows check their container walk here.
bool IsCompressed(const RawEntry& e) { return e.method != "-lh0-" && e.method != "arj0" && e.method != "-lhd-"; }

// The source file a fixture entry was made from (tests/fixtures/src).
std::vector<std::uint8_t> SourceOf(const std::string& stored) {
  std::string n = stored;
  // Stored names may use backslashes; the source tree uses slashes.
  for (auto& c : n)
    if (c == '\\') c = '/';
  // An entry stored as plain "binary.bin" was made from the file under docs.
  if (n == "binary.bin") n = "docs/binary.bin";
  return FileBytes(Fixture("src/" + n));
}

enum class Container { Lha, Arj, Zoo, Bh };

std::vector<RawEntry> EntriesOf(Container c, const std::vector<std::uint8_t>& file) {
  switch (c) {
    case Container::Lha: return LhaEntries(file);
    case Container::Arj: return ArjEntries(file);
    case Container::Zoo: return ZooEntries(file);
    case Container::Bh: return BhEntries(file);
  }
  // Reached only if `c` holds a value outside the enumerators. The caller's ASSERT on an empty
  // list then fails.
  return {};
}

// Decodes every entry of `file` and checks its length and CRC (and, with
// `compare_sources`, its bytes against the source it was made from).
void ExpectEntriesDecode(const std::vector<std::uint8_t>& file, Container c, bool compare_sources, int* decoded) {
  ASSERT_FALSE(file.empty());
  auto entries = EntriesOf(c, file);
  ASSERT_FALSE(entries.empty());
  for (const auto& e : entries) {
    // LHA and ARJ stored entries are skipped. ZOO and BH decode every entry, so their stored rows
    // test the offsets and length found by the walk.
    if (!IsCompressed(e) && c != Container::Zoo && c != Container::Bh) continue;
    SCOPED_TRACE(e.name + " " + e.method);
    MemorySource in(e.packed);
    MemorySink out;
    EXPECT_EQ(DecodeEntry(e, in, out), DecodeStatus::Ok);
    // A wrong length ends the function before the CRC is compared and before the entry is counted
    // in `decoded`.
    ASSERT_EQ(out.bytes.size(), e.unpacked_size);
    if (e.crc32) {
      EXPECT_EQ(Crc32Of(out.bytes.data(), out.bytes.size()), e.crc);
    } else {
      EXPECT_EQ(Crc16Of(out.bytes.data(), out.bytes.size()), e.crc);
    }
    if (compare_sources) {
      EXPECT_EQ(out.bytes, SourceOf(e.name));
    }
    // The count accumulates across calls, so each test can require a minimum over several
    // archives.
    ++*decoded;
  }
}

void ExpectDecodes(const std::string& path, bool arj, bool compare_sources, int* decoded) {
  SCOPED_TRACE(path);
  ExpectEntriesDecode(FileBytes(path), arj ? Container::Arj : Container::Lha, compare_sources, decoded);
}

// A BH archive around the entries of `items`: each is the stored name, the
// BH method, the data as stored and the source whose length and CRC-32 the
// header states (taken from the source file, not from any decoder), with an
// extra field to step over.
struct BhItem {
  std::string name;
  std::uint8_t method;
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> source;
};
// Same header layout as an archive writer needs, but every entry carries the fixed 2-byte extra
// "ex". For example, "text.txt" gets a header size of kBhHeaderSize + 10.
std::vector<std::uint8_t> BuildBh(const std::vector<BhItem>& items) {
  std::vector<std::uint8_t> out;
  for (const BhItem& item : items) {
    const std::string extra = "ex";
    BhHeader h;
    h.header_size = static_cast<std::uint16_t>(kBhHeaderSize + item.name.size() + extra.size());
    h.version = 3;
    h.method = item.method;
    h.packed = static_cast<std::uint32_t>(item.packed.size());
    h.unpacked = static_cast<std::uint32_t>(item.source.size());
    h.crc = Crc32Of(item.source.data(), item.source.size());
    h.attributes = 0x20;
    h.name_length = static_cast<std::uint16_t>(item.name.size());
    h.extra_length = static_cast<std::uint16_t>(extra.size());
    std::uint8_t b[kBhHeaderSize];
    WriteBhHeader(h, b);
    out.insert(out.end(), b, b + sizeof b);
    out.insert(out.end(), item.name.begin(), item.name.end());
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), item.packed.begin(), item.packed.end());
  }
  return out;
}

// The first compressed entry of an LHA fixture, as a BH item of `method`.
BhItem FromLha(const std::string& fixture, std::uint8_t method) {
  // Takes the first entry with a compressed method and moves its packed bytes into the item. The
  // source is read from the fixture tree by the entry's name.
  for (RawEntry& e : LhaEntries(FileBytes(Fixture(fixture))))
    if (IsCompressed(e)) return {e.name, method, std::move(e.packed), SourceOf(e.name)};
  // With no compressed entry, the test fails and an empty item is returned.
  ADD_FAILURE() << "no compressed entry in " << fixture;
  return {};
}

bool SharedThere() { return Exists(Shared("lha")); }

}  // namespace

// Each compressed entry is checked for length, CRC-16 and bytes against its source. At least 7
// such entries must be found across the four archives.
TEST(StaticHuffman, LhaStreamsOfEveryWindowSize) {
  int decoded = 0;
  for (const char* f : {"lha/h0_lh5.lzh", "lha/h1_lh6.lzh", "lha/h2_lh7.lzh", "lha/h2_lh5.lzh"})
    ExpectDecodes(Fixture(f), false, true, &decoded);
  EXPECT_GE(decoded, 7);
}

TEST(StaticHuffman, ArjMethodsOneToThree) {
  int decoded = 0;
  for (const char* f : {"arj/m1.arj", "arj/m2.arj", "arj/m3.arj", "arj/folder.arj"})
    ExpectDecodes(Fixture(f), true, true, &decoded);
  EXPECT_GE(decoded, 8);
}

TEST(ArjMethod4, RealStreams) {
  int decoded = 0;
  ExpectDecodes(Fixture("arj/m4.arj"), true, true, &decoded);
  // m4.arj has three entries, but the empty one is stored and skipped, leaving exactly two.
  EXPECT_EQ(decoded, 2);  // the empty entry is stored
}

// The sources of these samples are not in the fixture tree, so only length and CRC are checked.
TEST(SharedSamples, LhaAndArjFromOtherArchivers) {
  if (!SharedThere()) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  int decoded = 0;
  for (const char* f : {"lha/lha_amiga_122_lh1.lzh", "lha/lengths_lh1-0.lzh", "lha/lengths_lh1-64k.lzh",
                        "lha/lha_os9_211c_h2_lh1.lzh", "lha/lha_amiga_122_lh4.lzh",
                        "lha/explzh_723_h0_lh5.lzh", "lha/explzh_723_h1_lh6.lzh",
                        "lha/explzh_723_h2_lh7.lzh", "lha/lha213_lh5_long.lzh"})
    ExpectDecodes(Shared(f), false, false, &decoded);
  for (const char* f : {"arj/method1.arj", "arj/method2.arj", "arj/method3.arj", "arj/method4.arj",
                        "arj/Arj.method4.arj"})
    ExpectDecodes(Shared(f), true, false, &decoded);
  EXPECT_GE(decoded, 14);
}

TEST(ZooLzw, SharedSamplesByTheirDirectory) {
  if (!Exists(Shared("zoo"))) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  int decoded = 0;
  for (const char* f : {"zoo/default.zoo", "zoo/high_per.zoo", "zoo/store.zoo"}) {
    SCOPED_TRACE(f);
    // Every directory entry is decoded, stored ones included, so at least three must come through.
    ExpectEntriesDecode(FileBytes(Shared(f)), Container::Zoo, false, &decoded);
  }
  EXPECT_GE(decoded, 3);
}

TEST(Bh, StoredAndLhaCodedStreams) {
  const std::vector<std::uint8_t> text = SourceOf("text.txt");
  ASSERT_FALSE(text.empty());
  // One stored entry plus -lh5- and -lh6- streams relabelled as BH methods 1 and 3. All three must
  // decode and match their sources.
  const std::vector<std::uint8_t> bh = BuildBh({{"text.txt", 0, text, text},
                                                FromLha("lha/h0_lh5.lzh", 1),
                                                FromLha("lha/h1_lh6.lzh", 3)});
  int decoded = 0;
  ExpectEntriesDecode(bh, Container::Bh, true, &decoded);
  EXPECT_EQ(decoded, 3);
}

TEST(Compress, BlockModeNoBlockModeAndClears) {
  struct Case {
    const char* file;
    const char* source;
    int max_bits;
    bool block;
  } cases[] = {{"compress/text.txt.Z", "src/text.txt", 16, true},
               {"compress/binary12.bin.Z", "src/docs/binary.bin", 12, true},
               {"compress/noblock.txt.Z", "src/text.txt", 12, false},
               {"compress/cleared.txt.Z", "src/text.txt", 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto file = FileBytes(Fixture(c.file));
    CompressHeader h;
    ASSERT_TRUE(ParseCompressHeader(file.data(), file.size(), h));
    EXPECT_EQ(h.max_bits, c.max_bits);
    EXPECT_EQ(h.block_mode, c.block);
    // The compressed data begins after the 3-byte header.
    MemorySource in(file.data() + 3, file.size() - 3);
    MemorySink out;
    EXPECT_EQ(DecodeCompressLzw(in, out, h), DecodeStatus::Ok);
    EXPECT_EQ(out.bytes, FileBytes(Fixture(c.source)));
  }
}

TEST(Compress, SharedSamples) {
  if (!SharedThere()) GTEST_SKIP() << "shared fixtures not found";
  for (const char* f : {"compress/LICENSE.Z", "compress/large_test.txt.Z"}) {
    auto file = FileBytes(Shared(f));
    CompressHeader h;
    ASSERT_TRUE(ParseCompressHeader(file.data(), file.size(), h));
    MemorySource in(file.data() + 3, file.size() - 3);
    MemorySink out;
    EXPECT_EQ(DecodeCompressLzw(in, out, h), DecodeStatus::Ok) << f;
    // Without a known source, a decoded size larger than the file is taken as evidence of real
    // expansion.
    EXPECT_GT(out.bytes.size(), file.size()) << f;
  }
  auto license = FileBytes(Shared("compress/LICENSE.Z"));
  CompressHeader h;
  // Decodes LICENSE.Z again to compare it byte for byte with the expected text; the earlier loop
  // already checked the status.
  ParseCompressHeader(license.data(), license.size(), h);
  MemorySource in(license.data() + 3, license.size() - 3);
  MemorySink out;
  DecodeCompressLzw(in, out, h);
  EXPECT_EQ(out.bytes, FileBytes(Shared("expected-LICENSE-apache2.txt")));
}

TEST(Compress, DamagedCodes) {
  // 9-bit codes, least significant bit first: a first code above 255, and a
  // second code beyond the next free entry.
  auto pack = [](std::initializer_list<unsigned> codes) {
    // Packs codes least significant bit first. For example, {'a', 257}: 0x61 fills the first byte,
    // 257 shifted left by 1 gives 0x202, which emits 0x02 and keeps 2 bits, flushed as a last
    // 0x02. The result is 61 02 02.
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int n = 0;
    for (unsigned c : codes) {
      acc |= c << n;
      n += 9;
      while (n >= 8) {
        out.push_back(static_cast<std::uint8_t>(acc));
        acc >>= 8;
        n -= 8;
      }
    }
    // Flushes the last partial byte, zero-padded in its high bits.
    if (n) out.push_back(static_cast<std::uint8_t>(acc));
    return out;
  };
  CompressHeader h{16, true, false};
  for (auto stream : {pack({300}), pack({'a', 400}), pack({'a', 258, 'b'})}) {
    MemorySource in(stream);
    MemorySink out;
    EXPECT_EQ(DecodeCompressLzw(in, out, h), DecodeStatus::DataError);
    // At most the one literal written before the bad code may reach the output.
    EXPECT_LE(out.bytes.size(), 1u);
  }
  // The code just defined (KwKwK) is fine: "a", then 257 = "aa".
  auto ok = pack({'a', 257});
  MemorySource in(ok);
  MemorySink out;
  EXPECT_EQ(DecodeCompressLzw(in, out, h), DecodeStatus::Ok);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "aaa");
  CompressHeader too_wide{17, true, false};
  // Reuses `out`, which already holds "aaa"; only the status is checked.
  MemorySource in2(ok);
  EXPECT_EQ(DecodeCompressLzw(in2, out, too_wide), DecodeStatus::DataError);
}

TEST(StaticHuffman, IncompleteCodeTableIsRefused) {
  // Block of 1 symbol; pre-table of two lengths, 1 and 2: not a full code.
  // 0000000000000001 00010 001 010 -> bytes 00 01 11 0A (padded)
  std::vector<std::uint8_t> stream = {0x00, 0x01, 0x11, 0x28, 0x00, 0x00};
  MemorySource in(stream);
  MemorySink out;
  EXPECT_EQ(DecodeStaticHuffman(in, out, 10, kLh5Params), DecodeStatus::DataError);
  EXPECT_TRUE(out.bytes.empty());
}

TEST(StaticHuffman, SingleSymbolTablesAndOneLiteral) {
  // Block of 1 symbol; pre-table n=0 single symbol 0; literal table n=0 with
  // single symbol 'A' (9 bits); position table n=0, symbol 0. Then no bits per symbol.
  // 16: 0x0001 | 5: 00000 | 5: 00000 | 9: 000000000 | 9: 001000001 | 4: 0000 | 4: 0000
  std::string bits = "0000000000000001" "00000" "00000" "000000000" "001000001" "0000" "0000";
  std::vector<std::uint8_t> stream;
  // Turns the bit string into bytes, most significant bit first. The 52 bits become 7 bytes, the
  // last padded with four zero bits by resize.
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    std::string byte = bits.substr(i, 8);
    byte.resize(8, '0');
    stream.push_back(static_cast<std::uint8_t>(std::stoi(byte, nullptr, 2)));
  }
  MemorySource in(stream);
  MemorySink out;
  EXPECT_EQ(DecodeStaticHuffman(in, out, 1, kLh5Params), DecodeStatus::Ok);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "A");
  // Asking for more than the block holds runs into the end of the input.
  MemorySource again(stream);
  MemorySink out2;
  // After the single symbol the block is spent, so the decoder needs more input and reports
  // UnexpectedEnd instead of inventing data.
  EXPECT_EQ(DecodeStaticHuffman(again, out2, 100000, kLh5Params), DecodeStatus::UnexpectedEnd);
  EXPECT_LT(out2.bytes.size(), 100000u);
}

// Every truncation and a byte flipped at many places: never a crash, never
// more output than asked for, and truncated streams do not claim success
// with wrong data.
TEST(Decoders, TruncatedAndFlippedStreams) {
  std::vector<RawEntry> entries;
  // Only entries of exactly 20000 unpacked bytes are kept: one from each of the three LHA archives
  // and one from m4.arj, four in all.
  for (const char* f : {"lha/h0_lh5.lzh", "lha/h1_lh6.lzh", "lha/h2_lh7.lzh"})
    for (auto& e : LhaEntries(FileBytes(Fixture(f))))
      if (IsCompressed(e) && e.unpacked_size == 20000) entries.push_back(e);
  for (auto& e : ArjEntries(FileBytes(Fixture("arj/m4.arj"))))
    if (IsCompressed(e) && e.unpacked_size == 20000) entries.push_back(e);
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.method);
    // Cuts at every 97th length starting from 0. A decode that reports Ok with full length is
    // accepted only when at most 8 bytes were cut.
    for (std::size_t cut = 0; cut < e.packed.size(); cut += 97) {
      MemorySource in(e.packed.data(), cut);
      MemorySink out;
      DecodeStatus s = DecodeEntry(e, in, out);
      EXPECT_LE(out.bytes.size(), e.unpacked_size);
      if (s == DecodeStatus::Ok && out.bytes.size() == e.unpacked_size) {
        EXPECT_GE(cut + 8, e.packed.size());  // only the last few bytes may be missing
      }
    }
    // Flips every 131st byte with 0x5A. The status is ignored; only the bound on output length
    // must hold.
    for (std::size_t at = 0; at < e.packed.size(); at += 131) {
      auto damaged = e.packed;
      damaged[at] ^= 0x5A;
      MemorySource in(damaged);
      MemorySink out;
      DecodeEntry(e, in, out);
      EXPECT_LE(out.bytes.size(), e.unpacked_size);
    }
  }
}

TEST(Decoders, WriteAndReadFailuresAreReported) {
  auto entries = LhaEntries(FileBytes(Fixture("lha/h0_lh5.lzh")));
  ASSERT_FALSE(entries.empty());
  const auto& e = entries[0];
  MemorySource in(e.packed);
  // A sink that refuses writes must turn into WriteError, not into Ok or a data error.
  FailingSink refuse;
  EXPECT_EQ(DecodeStaticHuffman(in, refuse, e.unpacked_size, kLh5Params), DecodeStatus::WriteError);
  // Built from the packed bytes and half their length. Any status except Ok is accepted.
  FailingSource broken(e.packed, e.packed.size() / 2);
  MemorySink out;
  EXPECT_NE(DecodeStaticHuffman(broken, out, e.unpacked_size, kLh5Params), DecodeStatus::Ok);
  auto z = FileBytes(Fixture("compress/text.txt.Z"));
  MemorySource zin(z.data() + 3, z.size() - 3);
  CompressHeader h;
  ParseCompressHeader(z.data(), z.size(), h);
  // The same refusing sink checks that the LZW decoder also reports WriteError.
  EXPECT_EQ(DecodeCompressLzw(zin, refuse, h), DecodeStatus::WriteError);
}

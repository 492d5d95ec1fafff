// BH: no archiver here writes it and no public sample exists, so the
// archives are built here from the header layout around streams whose
// decoders are tested elsewhere: stored data, raw DEFLATE made with zlib, and
// the -lh5-/-lh6- streams of LHA samples (methods 1 and 3), taken from
// ../shared/fixtures (those cases skip when it is absent).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/bh/bh_header.h"
#include "archive/bh/un_bh.h"
#include "archive/crc.h"
#include "archive/decoders/static_huffman.h"
#include "archive/lha/lha_header.h"
#include "archive/messages.h"
#include "archive/zip/zip_cipher.h"
#include "os/fs_write.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Linear search for a message id in a run's error list; the damage tests use it to check that a
// given message was reported among any others.
bool Contains(const std::vector<int>& ids, int id) {
  for (int x : ids)
    if (x == id) return true;
  return false;
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A sink that keeps every byte written to it and never refuses a write, so decoding into it can
// fail only through the decoder's own status.
struct VectorSink final : ByteSink {
  Bytes bytes;
  bool Write(const std::uint8_t* data, std::size_t count) override {
    bytes.insert(bytes.end(), data, data + count);
    return true;
  }
};

// One entry for Append to write. The header's size and CRC-32 come from `plain`, and its packed
// size comes from `packed` after any enciphering.
struct BhItem {
  std::string name;
  std::uint8_t method = 0;
  Bytes packed;             // the entry's data as stored (before enciphering)
  Bytes plain;              // what it unpacks to
  // The default marks an ordinary file; the folder entry in the first test sets 0x10 instead.
  std::uint32_t attributes = 0x20;
  std::string password;     // non-empty: enciphered with it
  std::uint8_t version = 3;
  std::string extra;        // the extra field between name and data
};

BhItem Item(const std::string& name, std::uint8_t method, const Bytes& packed, const Bytes& plain) {
  BhItem item;
  item.name = name;
  item.method = method;
  item.packed = packed;
  item.plain = plain;
  return item;
}
// Takes the item by value and returns the changed copy, so calls nest inside the initializer lists
// of Write.
BhItem Enciphered(BhItem item, const std::string& password) {
  item.password = password;
  return item;
}
BhItem WithExtra(BhItem item, const std::string& extra) {
  item.extra = extra;
  return item;
}

// Lays out one entry as the fixed header, the name, the extra field, and then the data, which is
// enciphered when a password is set.
void Append(Bytes& out, const BhItem& item) {
  BhHeader h;
  // The header size counts the name and the extra field as well. For example, "SMALL.TXT" (9
  // bytes) with extra "xx" (2 bytes) gives kBhHeaderSize + 11.
  h.header_size = static_cast<std::uint16_t>(kBhHeaderSize + item.name.size() + item.extra.size());
  h.version = item.version;
  h.method = item.method;
  h.flags = item.password.empty() ? 0 : 1;
  // A fixed DOS-style stamp shared by every entry: the date fields sit in the high 16 bits and the
  // hour field (12) sits at bit 11 of the low half.
  h.dos_stamp = (((44u << 9) | (3u << 5) | 7u) << 16) | (12u << 11);
  h.unpacked = static_cast<std::uint32_t>(item.plain.size());
  h.crc = Crc32Of(item.plain.data(), item.plain.size());
  h.attributes = item.attributes;
  h.name_length = static_cast<std::uint16_t>(item.name.size());
  h.extra_length = static_cast<std::uint16_t>(item.extra.size());
  Bytes data = item.packed;
  // Traditional ZIP enciphering: a 12-byte header whose last byte is the CRC's high byte lets the
  // reader test a password before it touches the data.
  if (!item.password.empty()) {
    Bytes header(12, 0x5A);
    header[11] = static_cast<std::uint8_t>(h.crc >> 24);
    ZipCipher cipher;
    cipher.InitPassword(item.password);
    // The header must be enciphered before the data, because the cipher's keys advance with every
    // byte. Reversing the order would produce bytes no reader could decipher.
    cipher.Encrypt(header.data(), header.size());
    cipher.Encrypt(data.data(), data.size());
    data.insert(data.begin(), header.begin(), header.end());
  }
  // Taken after enciphering, so the 12 header bytes are counted. The 5000-byte stored S.TXT, for
  // example, gets a packed size of 5012.
  h.packed = static_cast<std::uint32_t>(data.size());
  std::uint8_t b[kBhHeaderSize];
  WriteBhHeader(h, b);
  out.insert(out.end(), b, b + sizeof b);
  out.insert(out.end(), item.name.begin(), item.name.end());
  out.insert(out.end(), item.extra.begin(), item.extra.end());
  out.insert(out.end(), data.begin(), data.end());
}

// Concatenates all the items into one archive in `folder`. A failed write is recorded by
// EXPECT_TRUE, but the path is still returned.
std::string Write(const TempFolder& folder, const std::string& name, const std::vector<BhItem>& items) {
  Bytes bytes;
  for (const BhItem& item : items) Append(bytes, item);
  const std::string path = folder.File(name);
  EXPECT_TRUE(os::WriteWholeFile(path, std::string(bytes.begin(), bytes.end())));
  return path;
}

// windowBits -15 produces raw DEFLATE with no zlib header or trailer. The output buffer is the
// input size plus 1024, so the single Z_FINISH call can end the stream, and total_out trims the
// buffer to what was written.
Bytes RawDeflate(const Bytes& plain) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Bytes out(plain.size() + 1024);
  z.next_in = const_cast<Bytef*>(plain.data());
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Text(std::size_t size) {
  std::string s;
  for (std::size_t i = 0; s.size() < size; ++i) s += "line " + std::to_string(i % 97) + " of the text\n";
  s.resize(size);
  return s;
}

// The packed stream of the first entry of an LHA sample and what it decodes
// to; the decoded bytes are checked against the sample's own CRC-16.
bool LhaStream(const std::string& sample, const StaticHuffmanParams& params, Bytes& packed, Bytes& plain) {
  const Bytes lzh = FileBytes(Shared("lha/" + sample));
  LhaHeader h;
  // Serves bytes at an absolute offset in the sample. It returns a short count near the end and 0
  // past it, which is how ParseLhaHeader sees the file end.
  const LhaReadAt read = [&](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) -> std::size_t {
    if (offset >= lzh.size()) return 0;
    const std::size_t n = std::min<std::size_t>(count, lzh.size() - offset);
    std::memcpy(buffer, lzh.data() + offset, n);
    return n;
  };
  // A failed parse, or data that would run past the end of the file, makes the sample unusable, so
  // the caller's ASSERT fails.
  if (ParseLhaHeader(read, h) != LhaHeaderResult::Ok || h.data_offset + h.packed_size > lzh.size()) return false;
  packed.assign(lzh.begin() + static_cast<std::ptrdiff_t>(h.data_offset),
                lzh.begin() + static_cast<std::ptrdiff_t>(h.data_offset + h.packed_size));
  MemorySource in(packed);
  VectorSink out;
  // The stream is decoded here with the same parameters that the BH method will imply later, and
  // unpacked_size bounds the output.
  if (DecodeStaticHuffman(in, out, h.unpacked_size, params) != DecodeStatus::Ok) return false;
  plain = out.bytes;
  // The CRC-16 match proves that `plain` is what `packed` decodes to, so the BH test checks
  // against known-good bytes.
  return Crc16Of(plain.data(), plain.size()) == h.crc;
}

}  // namespace

// Checks that 2- and 300-byte extra fields are stepped over, that a backslash in a stored name
// makes a subfolder, and that a folder entry (attributes 0x10, no data) is not counted as a file.
TEST(Bh, StoredDeflatedFoldersAndExtraFields) {
  TempFolder src;
  const Bytes text = ToBytes(Text(70000));
  const Bytes small = ToBytes("stored as it is\r\n");
  BhItem folder = Item("DOCS", 0, {}, {});
  folder.attributes = 0x10;
  const std::string path =
      Write(src, "mixed.bh",
            {WithExtra(Item("SMALL.TXT", 0, small, small), "xx"), folder, Item("DOCS\\M8.TXT", 8, RawDeflate(text), text),
             WithExtra(Item("M2.TXT", 2, RawDeflate(small), small), std::string(300, 'e'))});
  TempFolder dir;
  auto x = ExtractorFor(path);
  ASSERT_NE(x, nullptr) << "BH detected";
  RunResult r = ExtractAll(*x, path, dir.Dir());
  // There are four entries but only three files; the folder entry does not add to the count.
  EXPECT_EQ(r.count, 3);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(FileBytes(dir.File("SMALL.TXT")), small);
  EXPECT_EQ(FileBytes(dir.File("DOCS/M8.TXT")), text);
  EXPECT_EQ(FileBytes(dir.File("M2.TXT")), small);
  // Every entry, including the folder, must pass its check.
  for (const auto& [entry, pass] : r.verdicts) EXPECT_TRUE(pass) << entry;
}

TEST(Bh, LzHuffmanMethodsFromLhaStreams) {
  if (!Exists(Shared("lha"))) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  Bytes lh5, lh5_plain, lh6, lh6_plain;
  // Per the header comment, BH methods 1 and 3 are the -lh5- and -lh6- codings, so the streams are
  // taken from samples of those methods.
  ASSERT_TRUE(LhaStream("explzh_723_h0_lh5.lzh", kLh5Params, lh5, lh5_plain));
  ASSERT_TRUE(LhaStream("explzh_723_h1_lh6.lzh", kLh6Params, lh6, lh6_plain));
  TempFolder src;
  const std::string path = Write(src, "lz.bh", {Item("ONE.BIN", 1, lh5, lh5_plain), Item("THREE.BIN", 3, lh6, lh6_plain)});
  TempFolder dir;
  TUnBh x;
  RunResult r = ExtractAll(x, path, dir.Dir());
  EXPECT_EQ(r.count, 2);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(FileBytes(dir.File("ONE.BIN")), lh5_plain);
  EXPECT_EQ(FileBytes(dir.File("THREE.BIN")), lh6_plain);
  EXPECT_EQ(r.verdicts.size(), 2u);
  for (const auto& [entry, pass] : r.verdicts) EXPECT_TRUE(pass) << entry;
}

TEST(Bh, EncipheredEntries) {
  TempFolder src;
  const Bytes text = ToBytes(Text(5000));
  const std::string path = Write(src, "secret.bh",
                                 {Enciphered(Item("S.TXT", 0, text, text), "geheim"),
                                  Enciphered(Item("D.TXT", 8, RawDeflate(text), text), "geheim"),
                                  Item("OPEN.TXT", 0, text, text)});
  {
    TempFolder dir;
    TUnBh x;
    // The same password list serves both enciphered entries. The open entry ignores it.
    x.Passwords = {"geheim"};
    RunResult r = ExtractAll(x, path, dir.Dir());
    // All three entries are counted: two deciphered and one plain.
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(FileBytes(dir.File("S.TXT")), text);
    EXPECT_EQ(FileBytes(dir.File("D.TXT")), text);
    for (const auto& [entry, pass] : r.verdicts) EXPECT_TRUE(pass) << entry;
  }
  {
    // A wrong password: the enciphered entries are skipped, the open one is not.
    TempFolder dir;
    TUnBh x;
    x.Passwords = {"wrong"};
    RunResult r = ExtractAll(x, path, dir.Dir());
    // Only OPEN.TXT is counted, because a wrong password skips the enciphered entries rather than
    // ending the run.
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(Exists(dir.File("S.TXT")));
    EXPECT_FALSE(Exists(dir.File("D.TXT")));
    EXPECT_EQ(FileBytes(dir.File("OPEN.TXT")), text);
  }
}

TEST(Bh, DamageAndUnknownMethods) {
  TempFolder src;
  const Bytes text = ToBytes(Text(3000));
  Bytes bad_deflate = RawDeflate(text);
  // Halving the DEFLATE stream makes the inflater run out of input, which is reported as
  // msgUnexpectedEof.
  bad_deflate.resize(bad_deflate.size() / 2);
  Bytes wrong = text;
  // A single flipped bit in stored data while the header keeps the original CRC, so only the CRC
  // check can catch it.
  wrong[10] ^= 1;
  {
    const std::string path = Write(src, "damaged.bh", {Item("CUT.TXT", 8, bad_deflate, text), Item("CRC.TXT", 0, wrong, text)});
    TempFolder dir;
    TUnBh x;
    RunResult r = ExtractAll(x, path, dir.Dir());
    EXPECT_TRUE(Contains(r.errors, msgUnexpectedEof));
    // Both entries still get a verdict, so the damage in CUT.TXT does not stop the run before
    // CRC.TXT.
    ASSERT_EQ(r.verdicts.size(), 2u);
    EXPECT_FALSE(r.verdicts["CUT.TXT"]);
    EXPECT_FALSE(r.verdicts["CRC.TXT"]);
  }
  {
    // An unknown method ends the run after the entries before it.
    const std::string path =
        Write(src, "method5.bh", {Item("A.TXT", 0, text, text), Item("B.TXT", 5, text, text), Item("C.TXT", 0, text, text)});
    TempFolder dir;
    TUnBh x;
    RunResult r = ExtractAll(x, path, dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(Contains(r.errors, msgUnsupportedMethod));
    EXPECT_TRUE(Exists(dir.File("A.TXT")));
    EXPECT_FALSE(Exists(dir.File("B.TXT")));
    EXPECT_FALSE(Exists(dir.File("C.TXT")));
  }
}

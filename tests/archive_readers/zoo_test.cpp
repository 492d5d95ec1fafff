// ZOO: the reader over the samples of another archiver (skipped when
// ../shared/fixtures is absent), over archives built here, and its LZW decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/crc.h"
#include "archive/decoders/zoo_lzw.h"
#include "archive/messages.h"
#include "archive/zoo/un_zoo.h"
#include "os/fs_write.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

bool Contains(const std::vector<int>& ids, int id) {
  for (int x : ids)
    if (x == id) return true;
  return false;
}

void Put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

struct ZooItem {
  std::string name;
  std::string data;       // stored as it is (method 0 unless `method` says otherwise)
  std::uint8_t method = 0;
  bool deleted = false;
  std::uint32_t tag = 0xFDC4A7DCu;
};

// An archive header, one directory entry with its data per item, and the
// end entry (next position 0).
std::string BuildZoo(const std::vector<ZooItem>& items) {
  std::string zoo(43, '\0');
  zoo.replace(0, 4, "ZOO ");
  Put32(zoo, 24, 43);
  Put32(zoo, 28, 0u - 43u);
  for (const ZooItem& item : items) {
    const std::size_t at = zoo.size();
    std::string e(58, '\0');
    Put32(e, 0, item.tag);
    e[4] = 1;
    e[5] = static_cast<char>(item.method);
    Put32(e, 6, static_cast<std::uint32_t>(at + 58 + item.data.size()));
    Put32(e, 10, static_cast<std::uint32_t>(at + 58));
    Put16(e, 14, (44u << 9) | (3u << 5) | 7u);  // 2024-03-07
    Put16(e, 16, (12u << 11) | (30u << 5));
    Put16(e, 18, Crc16Of(item.data.data(), item.data.size()));
    Put32(e, 20, static_cast<std::uint32_t>(item.data.size()));
    Put32(e, 24, static_cast<std::uint32_t>(item.data.size()));
    e[30] = item.deleted ? 1 : 0;
    e.replace(38, item.name.size(), item.name);
    zoo += e + item.data;
  }
  std::string end(58, '\0');
  Put32(end, 0, 0xFDC4A7DCu);
  zoo += end;
  return zoo;
}

// LZW codes of the given widths, least-significant bit first.
std::vector<std::uint8_t> PackCodes(const std::vector<std::pair<std::uint32_t, int>>& codes) {
  std::vector<std::uint8_t> out;
  std::uint64_t bits = 0;
  int count = 0;
  for (auto [code, width] : codes) {
    bits |= static_cast<std::uint64_t>(code) << count;
    count += width;
    while (count >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) out.push_back(static_cast<std::uint8_t>(bits));
  return out;
}

std::string Decode(const std::vector<std::uint8_t>& stream, DecodeStatus& status) {
  MemorySource in(stream);
  std::string text;
  struct StringSink final : ByteSink {
    std::string& s;
    explicit StringSink(std::string& t) : s(t) {}
    bool Write(const std::uint8_t* d, std::size_t n) override {
      s.append(reinterpret_cast<const char*>(d), n);
      return true;
    }
  } out(text);
  status = DecodeZooLzw(in, out);
  return text;
}

}  // namespace

TEST(ZooLzw, StringsRunsAndDamage) {
  DecodeStatus status;
  // "ab", then 258 ("ab"), then 260 before it exists (the previous string
  // plus its own first character: "abab" + "a"), then the end code.
  EXPECT_EQ(Decode(PackCodes({{256, 9}, {'a', 9}, {'b', 9}, {258, 9}, {260, 9}, {257, 9}}), status), "abababa");
  EXPECT_EQ(status, DecodeStatus::Ok);
  // Widths grow to 10 bits once code 511 is given out: 254 single
  // characters after the clear fill codes 258..511.
  std::vector<std::pair<std::uint32_t, int>> codes{{256, 9}};
  std::string expected;
  for (int i = 0; i < 255; ++i) {
    codes.push_back({static_cast<std::uint32_t>('A' + i % 20), 9});
    expected.push_back(static_cast<char>('A' + i % 20));
  }
  codes.push_back({'z', 10});
  codes.push_back({257, 10});
  expected.push_back('z');
  EXPECT_EQ(Decode(PackCodes(codes), status), expected);
  EXPECT_EQ(status, DecodeStatus::Ok);
  // No end code: the bytes so far, then the early end.
  EXPECT_EQ(Decode(PackCodes({{256, 9}, {'x', 9}, {'y', 9}}), status), "xy");
  EXPECT_EQ(status, DecodeStatus::UnexpectedEnd);
  // A string code straight after a clear is damage.
  Decode(PackCodes({{256, 9}, {300, 9}, {257, 9}}), status);
  EXPECT_EQ(status, DecodeStatus::DataError);
}

TEST(Zoo, SharedSamplesExtract) {
  if (!Exists(Shared("zoo"))) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  const auto license = FileBytes(Shared("expected-LICENSE-apache2.txt"));
  for (const char* name : {"store.zoo", "default.zoo", "high_per.zoo"}) {
    SCOPED_TRACE(name);
    TempFolder dir;
    auto x = ExtractorFor(Shared(std::string("zoo/") + name));
    ASSERT_NE(x, nullptr);
    RunResult r = ExtractAll(*x, Shared(std::string("zoo/") + name), dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.verdicts.size(), 1u);
    EXPECT_TRUE(r.verdicts.begin()->second);
    EXPECT_EQ(FileBytes(dir.File("license")), license);
  }
  TempFolder dir;
  TUnZoo x;
  RunResult r = ExtractAll(x, Shared("zoo/wrongcrc16.zoo"), dir.Dir(), false);
  EXPECT_TRUE(Contains(r.errors, msgCrcFailed));
}

TEST(Zoo, BuiltArchives) {
  TempFolder src;
  {
    // Every real entry, a deleted one too; nothing for the end entry.
    const std::string path = src.File("two.zoo");
    ASSERT_TRUE(os::WriteWholeFile(path, BuildZoo({{"a.txt", "first"}, {"gone.txt", "deleted but here", 0, true}})));
    TempFolder dir;
    TUnZoo x;
    RunResult r = ExtractAll(x, path, dir.Dir());
    EXPECT_EQ(r.count, 2);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(FileBytes(dir.File("a.txt")), std::vector<std::uint8_t>({'f', 'i', 'r', 's', 't'}));
    EXPECT_TRUE(Exists(dir.File("gone.txt")));
    EXPECT_EQ(r.verdicts.size(), 2u);
  }
  {
    // A wrong tag in the first pass ends the run before anything is written.
    const std::string path = src.File("badtag.zoo");
    ASSERT_TRUE(os::WriteWholeFile(path, BuildZoo({{"a.txt", "first"}, {"b.txt", "x", 0, false, 0x12345678u}})));
    TempFolder dir;
    TUnZoo x;
    RunResult r = ExtractAll(x, path, dir.Dir());
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(Contains(r.errors, msgBadFileHeader));
    EXPECT_FALSE(Exists(dir.File("a.txt")));
  }
  {
    // An unknown method ends the run; the entries before it stay extracted.
    const std::string path = src.File("method7.zoo");
    ASSERT_TRUE(os::WriteWholeFile(path, BuildZoo({{"a.txt", "first"}, {"b.txt", "x", 7}, {"c.txt", "y"}})));
    TempFolder dir;
    TUnZoo x;
    RunResult r = ExtractAll(x, path, dir.Dir());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(Contains(r.errors, msgUnsupportedMethod));
    EXPECT_TRUE(Exists(dir.File("a.txt")));
    EXPECT_FALSE(Exists(dir.File("b.txt")));
    EXPECT_FALSE(Exists(dir.File("c.txt")));
  }
}

TEST(ZooLzw, CutSampleStream) {
  if (!Exists(Shared("zoo"))) GTEST_SKIP() << "shared fixtures not found at " << Shared("");
  const auto license = FileBytes(Shared("expected-LICENSE-apache2.txt"));
  const auto zoo = FileBytes(Shared("zoo/default.zoo"));
  // The sample's one entry: its data position and packed size from the
  // directory entry the archive header points at.
  auto get32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(zoo[at] | zoo[at + 1] << 8 | zoo[at + 2] << 16 | zoo[at + 3] << 24);
  };
  const std::uint32_t entry = get32(24);
  ASSERT_LT(entry + 58u, zoo.size());
  const std::uint32_t data = get32(entry + 10), packed = get32(entry + 24);
  ASSERT_LE(std::uint64_t{data} + packed, zoo.size());
  const std::vector<std::uint8_t> stream(zoo.begin() + data, zoo.begin() + data + packed);
  DecodeStatus status;
  const std::string whole = Decode(stream, status);
  EXPECT_EQ(status, DecodeStatus::Ok);
  EXPECT_EQ(std::vector<std::uint8_t>(whole.begin(), whole.end()), license);
  for (std::size_t cut = 0; cut + 2 < stream.size(); cut += 37) {
    // Cut before its end code: never a success.
    Decode(std::vector<std::uint8_t>(stream.begin(), stream.begin() + cut), status);
    EXPECT_NE(status, DecodeStatus::Ok) << cut;
  }
}

// Listing and extraction agree on an archive whose header check fails: the
// same entries before the damaged header, the same message, nothing after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "archive/arc_lister.h"
#include "archive/gzip/gzip_header.h"
#include "archive/messages.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

std::uint32_t Le16At(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t Le32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Le16At(b, at) | (Le16At(b, at + 2) << 16);
}

std::string Native(std::string name) {
  std::replace(name.begin(), name.end(), '/', os::kPathSeparator);
  return name;
}

// The offset of the ARJ header `n` (0: the main header), walked by sizes.
std::size_t ArjHeaderAt(const std::vector<std::uint8_t>& b, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t basic = Le16At(b, pos + 2);
    std::size_t after = pos + 4 + basic + 4;
    while (Le16At(b, after) != 0) after += 2 + Le16At(b, after) + 4;
    after += 2;
    pos = after + (i == 0 ? 0 : Le32At(b, pos + 4 + 12));
  }
  return pos;
}

// The offset of the LHA header `n` (levels 1 and 2).
std::size_t LhaHeaderAt(const std::vector<std::uint8_t>& b, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t total = b[pos + 20] == 2 ? Le16At(b, pos) : b[pos] + 2u;
    pos += total + Le32At(b, pos + 7);
  }
  return pos;
}

// Where the CRC-16 of a level-2 header's common extended header is.
std::size_t LhaLevel2CrcAt(const std::vector<std::uint8_t>& b, std::size_t header) {
  std::size_t pos = header + 26, size = Le16At(b, header + 24);
  while (size != 0 && b[pos] != 0x00) {
    pos += size;
    size = Le16At(b, pos - 2);
  }
  return pos + 1;
}

// The offset of the TAR header `n`.
std::size_t TarHeaderAt(const std::vector<std::uint8_t>& b, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t size = std::stoul(std::string(b.begin() + pos + 124, b.begin() + pos + 135), nullptr, 8);
    pos += 512 + (size + 511) / 512 * 512;
  }
  return pos;
}

struct Outcome {
  std::vector<std::string> names;
  std::vector<int> errors;
};

Outcome Listed(const std::string& path) {
  Outcome o;
  TArcLister l;
  l.SetArchiveFile(path);
  l.FileSpec = {"*.*"};
  l.OnRead = [&](TArcCommon&, int, int) { o.names.push_back(l.Entry().file_name); };
  l.OnError = [&](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
    o.errors.push_back(id);
  };
  l.List();
  return o;
}

Outcome Extracted(const std::string& path) {
  Outcome o;
  auto x = ExtractorFor(path);
  if (!x) return o;
  TempFolder out;
  RunResult r = ExtractAll(*x, path, out.Dir());
  for (const auto& [name, pass] : r.verdicts) {
    EXPECT_TRUE(pass) << name;
    o.names.push_back(name);
  }
  o.errors = r.errors;
  return o;
}

}  // namespace

TEST(DamagedHeaders, ListingAndExtractionStopAtTheSameHeader) {
  struct Case {
    const char* fixture;
    std::function<std::size_t(const std::vector<std::uint8_t>&)> damaged_byte;
    std::vector<std::string> before;  // the entries in front of the damaged header
    int message;                      // 0: the format ends its walk quietly
  } cases[] = {
      // The CRC-32 after the second file header's basic header.
      {"arj/m1.arj", [](const auto& b) { return ArjHeaderAt(b, 2) + 4 + Le16At(b, ArjHeaderAt(b, 2) + 2); },
       {"text.txt"}, msgHeaderCrcError},
      // The first file header: nothing comes before it.
      {"arj/m0.arj", [](const auto& b) { return ArjHeaderAt(b, 1) + 4 + Le16At(b, ArjHeaderAt(b, 1) + 2); },
       {}, msgHeaderCrcError},
      // The main header.
      {"arj/m4.arj", [](const auto& b) { return std::size_t{4} + Le16At(b, 2); }, {}, msgHeaderCrcError},
      // The header sum of the second level-1 header.
      {"lha/h1_lh6.lzh", [](const auto& b) { return LhaHeaderAt(b, 1) + 1; }, {"text.txt"}, msgHeaderCrcError},
      // The CRC-16 of the second level-2 header.
      {"lha/h2_lh7.lzh", [](const auto& b) { return LhaLevel2CrcAt(b, LhaHeaderAt(b, 1)); }, {"text.txt"},
       msgHeaderCrcError},
      // The GZIP header CRC (flag 0x02).
      {"gzip/headcrc.txt.gz",
       [](const auto& b) {
         GzipHeader h;
         EXPECT_EQ(ParseGzipHeader(b.data(), b.size(), h), GzipHeaderResult::Ok);
         return h.size - 2;
       },
       {}, msgHeaderCrcError},
      // The checksum field of the TAR's second header.
      {"tar/ustar.tar", [](const auto& b) { return TarHeaderAt(b, 1) + 148; }, {Native("docs/binary.bin")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto bytes = FileBytes(Fixture(c.fixture));
    ASSERT_FALSE(bytes.empty());
    const std::size_t at = c.damaged_byte(bytes);
    ASSERT_LT(at, bytes.size());
    bytes[at] ^= 0x01;
    TempFolder dir;
    const std::string name = std::string(c.fixture);
    const std::string path = dir.Dir() + name.substr(name.find('/') + 1);
    {
      std::ofstream f(host_path::FromNarrow(path), std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const Outcome listed = Listed(path);
    const Outcome extracted = Extracted(path);
    EXPECT_EQ(listed.names, c.before);
    EXPECT_EQ(extracted.names, c.before);
    EXPECT_EQ(listed.errors, extracted.errors);
    const std::vector<int> want = c.message ? std::vector<int>{c.message} : std::vector<int>{};
    EXPECT_EQ(listed.errors, want);
  }
}

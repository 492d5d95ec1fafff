// ARJ volumes and volume labels: a file stored over svol.arj, svol.a01 and
// svol.a02 (see make_reader_fixtures.sh) is listed with its whole size and
// extracted whole from the first volume; a later volume on its own holds no
// whole file; a volume label entry makes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "archive/arc_lister.h"
#include "archive/messages.h"
#include "archive/arj/un_arj.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Copy(const std::string& from, const std::string& to) {
  auto bytes = FileBytes(from);
  std::ofstream f(host_path::FromNarrow(to), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Listed {
  std::string name;
  std::int64_t unpacked = 0, packed = 0;
};

std::vector<Listed> List(const std::string& archive) {
  std::vector<Listed> out;
  TArcLister lister;
  lister.SetArchiveFile(archive);
  lister.FileSpec = {"*.*"};
  lister.OnRead = [&](TArcCommon&, int, int) {
    out.push_back({lister.Entry().file_name, lister.Entry().unpacked_size, lister.Entry().packed_size});
  };
  lister.List();
  return out;
}

}  // namespace

TEST(ArjVolumes, AFileOverThreeVolumesIsListedWholeAndExtractedWhole) {
  TempFolder dir, out;
  for (const char* v : {"svol.arj", "svol.a01", "svol.a02"}) Copy(Fixture(std::string("arj/") + v), dir.Dir() + v);
  const auto listed = List(dir.Dir() + "svol.arj");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].unpacked, 20000);
  EXPECT_GE(listed[0].packed, 20000);
  TUnArj x;
  RunResult r = ExtractAll(x, dir.Dir() + "svol.arj", out.Dir());
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(FileBytes(out.File("docs/binary.bin")), FileBytes(Fixture("src/docs/binary.bin")));
}

// A continuation volume opened on its own: its first entry is only a part of
// a file; it is reported, not extracted as if it were the whole file.
TEST(ArjVolumes, AContinuationVolumeOnItsOwnHoldsNoWholeFile) {
  for (const char* v : {"svol.a01", "svol.a02"}) {
    SCOPED_TRACE(v);
    TempFolder dir, out;
    Copy(Fixture(std::string("arj/") + v), dir.Dir() + v);
    EXPECT_TRUE(List(dir.Dir() + v).empty());
    TUnArj x;
    RunResult r = ExtractAll(x, dir.Dir() + v, out.Dir());
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(Has(r.errors, msgBrokenVolumeChain));
    EXPECT_FALSE(Exists(out.File("docs/binary.bin")));
  }
}

TEST(ArjVolumes, AVolumeLabelEntryMakesNothing) {
  TempFolder dir, out;
  auto bytes = FileBytes(Fixture("arj/m0.arj"));
  // The first file header follows the main header (id, size, basic header,
  // its CRC, no extended header); its file type is at offset 10.
  const std::size_t first = 4 + (bytes[2] | (bytes[3] << 8)) + 4 + 2;
  ASSERT_EQ(bytes[first], 0x60);
  bytes[first + 10] = 4;
  ResealArjHeader(bytes, first);
  {
    std::ofstream f(host_path::FromNarrow(dir.Dir() + "label.arj"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TUnArj x;
  x.CreateStoredDirs = true;
  RunResult r = ExtractAll(x, dir.Dir() + "label.arj", out.Dir());
  EXPECT_EQ(r.count, 2);
  EXPECT_FALSE(Exists(out.File("text.txt")));
  EXPECT_TRUE(Exists(out.File("docs/binary.bin")));
}

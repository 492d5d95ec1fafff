// TAR entry kinds: links, devices, FIFOs and contiguous files are written as
// plain files with the entry's stored data; a link entry never replaces a
// file that is already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "archive/arc_lister.h"
#include "archive/messages.h"
#include "archive/tar/un_tar.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

using namespace archive;
using namespace readers_test;

namespace {

// Joins the entries into one archive and appends 1024 zero bytes, the two 512-byte zero blocks
// that mark the end of a TAR; returns the path written.
std::string Write(const TempFolder& dir, const std::string& name, const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  all.resize(all.size() + 1024, 0);
  const std::string path = dir.Dir() + name;
  std::ofstream f(host_path::FromNarrow(path), std::ios::binary);
  f.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
  return path;
}

// Reads the whole file back as a string, for comparing small text contents.
std::string Text(const std::string& path) {
  auto b = FileBytes(path);
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST(TarEntries, EveryKindButFoldersAndRecordsIsAPlainFile) {
  TempFolder dir, out;
  const std::string tar = Write(dir, "kinds.tar",
                                {TarEntry("file.txt", "file", '0'), TarEntry("hard", "", '1'),
                                 TarEntry("soft", "", '2'), TarEntry("chr", "", '3'), TarEntry("blk", "", '4'),
                                 TarEntry("fifo", "", '6'), TarEntry("contig.bin", "contiguous", '7'),
                                 TarEntry("LABEL", "", 'V')});
  TUnTar x;
  RunResult r = ExtractAll(x, tar, out.Dir());
  // Eight entries go in; only the 'V' volume label is not written, so seven are counted.
  EXPECT_EQ(r.count, 7);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(Text(out.File("contig.bin")), "contiguous");
  for (const char* name : {"hard", "soft", "chr", "blk", "fifo"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsRegularFile(out.File(name)));
    // Link, device and FIFO entries carry no data here, so each becomes an empty regular file.
    EXPECT_EQ(FileBytes(out.File(name)).size(), 0u);
  }
  EXPECT_FALSE(Exists(out.File("LABEL")));
}

TEST(TarEntries, ALinkEntryNeverReplacesAnExistingFile) {
  TempFolder dir, out;
  const std::string tar = Write(dir, "links.tar",
                                {TarEntry("real.txt", "real", '0'), TarEntry("real.txt", "", '2'),
                                 TarEntry("mine.txt", "", '1'), TarEntry("new.txt", "", '2')});
  {
    // Written before extraction so the hard-link entry "mine.txt" meets an existing file.
    std::ofstream f(host_path::FromNarrow(out.File("mine.txt")), std::ios::binary);
    f << "the user's file";
  }
  TUnTar x;
  RunResult r = ExtractAll(x, tar, out.Dir());
  EXPECT_EQ(Text(out.File("real.txt")), "real");
  EXPECT_EQ(Text(out.File("mine.txt")), "the user's file");
  EXPECT_TRUE(Exists(out.File("new.txt")));
  // The second "real.txt" (a link) meets the file the first entry just wrote, and "mine.txt" meets
  // the user's file; both are skipped, once each.
  EXPECT_EQ(r.count, 2);  // real.txt and new.txt
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), msgSkippedFile), 2);
}

// Unix time 0: listed with the date extraction gives the file.
TEST(TarEntries, ListingAndExtractionAgreeOnTimeZero) {
  TempFolder dir, out;
  // The fourth argument gives the entry a modification time of 0, which lies before 1980, the
  // first date a DOS stamp holds.
  const std::string tar = Write(dir, "epoch.tar", {TarEntry("zero.txt", "z", '0', 0)});
  TArcLister lister;
  lister.SetArchiveFile(tar);
  lister.FileSpec = {"*.*"};
  TDateTime listed = 0;
  // Records the date of the entry being read, so the value seen by the listing is the one
  // compared.
  lister.OnRead = [&](TArcCommon&, int, int) { listed = lister.Entry().date; };
  ASSERT_TRUE(lister.List());
  EXPECT_DOUBLE_EQ(listed, TArcCommon::EncodeDateTime(1980, 1, 1, 0, 1, 0));
  TUnTar x;
  ASSERT_EQ(ExtractAll(x, tar, out.Dir()).count, 1);
  // 2.5 / 86400 days is 2.5 seconds, enough for the 2-second steps of a DOS stamp.
  EXPECT_NEAR(TArcCommon::DosStampToDateTime(os::FileModifiedDosStamp(out.File("zero.txt"))), listed, 2.5 / 86400);
}

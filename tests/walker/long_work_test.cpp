// Stop and Pause inside long work: a file of gigabytes being scanned, and a
// member of hundreds of megabytes being unpacked (made here: a gzip member
// of zeros and an -lh5- member of spaces).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/crc.h"
#include "engine/messages.h"
#include "os/dir_listing.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/host_path.h"
#include "tests/walker/walker_support.h"

namespace {

using Names = std::vector<std::string>;
using walker_test::ErrorRecords;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// Bytes this process has read and written through system calls so far;
// -1 where the system does not tell.
struct IoCounts {
  std::int64_t read = -1, written = -1;
};
IoCounts ProcessIo() {
  IoCounts counts;
#ifdef __linux__
  std::ifstream in("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") counts.read = value;
    if (key == "wchar:") counts.written = value;
  }
#endif
  return counts;
}

// A file of `size` bytes, all zeros but the last ones, which are `tail`
// (sparse where the file system allows).
void MakeLongFile(const std::string& path, std::int64_t size, const std::string& tail) {
  { std::ofstream create(host_path::FromNarrow(path), std::ios::binary); }
  std::filesystem::resize_file(host_path::FromNarrow(path), static_cast<std::uintmax_t>(size - static_cast<std::int64_t>(tail.size())));
  std::ofstream out(host_path::FromNarrow(path), std::ios::binary | std::ios::app);
  out << tail;
  ASSERT_TRUE(out.good());
}

// A gzip member of `size` zero bytes.
std::string GzipOfZeros(std::int64_t size) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 1, Z_DEFLATED, 31, 8, Z_RLE), Z_OK);
  const std::vector<unsigned char> zeros(kMiB, 0);
  std::vector<unsigned char> out(64 * 1024);
  std::string packed;
  for (std::int64_t left = size; left >= 0;) {
    const auto piece = static_cast<uInt>(std::min<std::int64_t>(left, kMiB));
    zs.next_in = const_cast<unsigned char*>(zeros.data());
    zs.avail_in = piece;
    left -= piece;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc = Z_OK;
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&zs, flush);
      packed.append(reinterpret_cast<char*>(out.data()), out.size() - zs.avail_out);
    } while (zs.avail_out == 0);
    if (flush == Z_FINISH) {
      EXPECT_EQ(rc, Z_STREAM_END);
      break;
    }
  }
  deflateEnd(&zs);
  return packed;
}

// MSB-first bits, as the static-Huffman coding reads them.
class MsbBits {
 public:
  void Put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((value >> i) & 1));
      if (++held_ == 8) {
        bytes_.push_back(static_cast<char>(acc_));
        acc_ = 0;
        held_ = 0;
      }
    }
  }
  std::string Done() {
    if (held_ > 0) bytes_.push_back(static_cast<char>(acc_ << (8 - held_)));
    return bytes_;
  }

 private:
  std::string bytes_;
  std::uint8_t acc_ = 0;
  int held_ = 0;
};

constexpr std::int64_t kLhaBlockBytes = 65535 * 256;

// An -lh5- stream of `blocks` blocks, each of 65535 matches of 256 bytes at
// distance 1 (every table a single code of no bits): 65535 * 256 bytes of
// the ring's first byte, a space, per block.
std::string Lh5OfSpaces(int blocks) {
  MsbBits bits;
  for (int b = 0; b < blocks; ++b) {
    bits.Put(65535, 16);         // codes in the block
    bits.Put(0, 5), bits.Put(0, 5);  // pre-code: one symbol
    bits.Put(0, 9), bits.Put(509, 9);  // literals: length 256 only
    bits.Put(0, 4), bits.Put(0, 4);  // positions: distance 1 only
  }
  return bits.Done();
}

// A level-0 LHA member.
std::string LhaMember(const char* method, const std::string& name, const std::string& packed,
                      std::uint32_t unpacked, std::uint16_t crc) {
  std::string h(2, '\0');
  h += method;
  archive_test::Put32(h, static_cast<std::uint32_t>(packed.size()));
  archive_test::Put32(h, unpacked);
  archive_test::Put32(h, ((2020u - 1980u) << 25) | (1u << 21) | (1u << 16));  // 2020-01-01 00:00
  h += '\x20';
  h += '\0';  // level 0
  h += static_cast<char>(name.size());
  h += name;
  h += static_cast<char>(crc & 0xFF);
  h += static_cast<char>(crc >> 8);
  h[0] = static_cast<char>(h.size() - 2);
  std::uint8_t sum = 0;
  for (std::size_t i = 2; i < h.size(); ++i) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(h[i]));
  h[1] = static_cast<char>(sum);
  return h + packed;
}

// An LHA archive of `blocks` * 65535 * 256 spaces (-lh5-) and, after it,
// needle.txt (-lh0-).
std::string LhaOfSpacesAndNeedle(int blocks) {
  const std::int64_t size = blocks * kLhaBlockBytes;
  const std::vector<std::uint8_t> spaces(kMiB, ' ');
  std::uint16_t crc = 0;
  for (std::int64_t left = size; left > 0; left -= kMiB)
    crc = archive::UpdateCrc16(crc, spaces.data(), static_cast<std::size_t>(std::min(left, kMiB)));
  const std::string needle = "a needle";
  return LhaMember("-lh5-", "spaces.txt", Lh5OfSpaces(blocks), static_cast<std::uint32_t>(size), crc) +
         LhaMember("-lh0-", "needle.txt", needle, static_cast<std::uint32_t>(needle.size()),
                   archive::Crc16Of(needle.data(), needle.size())) +
         std::string(1, '\0');
}

// A run over a scratch tree; names carry a tag of this test, so the check of
// the temporary folder sees only its own folders.
struct Search : walker_test::TreeSearch {
  std::string tag = "w" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);

  Search() {
    engine.Request.Query = "needle";
    engine.Request.Subfolders = true;
    engine.Request.Archives = true;
  }
  // Stop goes in at the first pump at which `when` holds; `pressed` tells
  // whether it did.
  bool pressed = false;
  void StopOnceWhen(std::function<bool()> when) {
    pressed = false;
    host.on_pump = [this, when = std::move(when)] {
      if (!pressed && when()) {
        pressed = true;
        engine.Button6Click();
      }
    };
  }
  // The run ended as a stopped one.
  bool EndedStopped() { return host.panels[engine::kPanelStatus].rfind(engine::msg::SearchStopped(), 0) == 0; }
  // True while the current file is being unpacked (the status names the
  // archive, the walk has not entered it).
  bool Unpacking(const std::string& name) const {
    return engine.Depth == 0 && engine.StatusText.find(name) != std::string::npos;
  }
  Names TempEntries() const {
    Names found;
    for (const auto& e : std::filesystem::directory_iterator(host_path::FromNarrow(os::TempFolder())))
      if (e.path().filename().string().rfind(tag, 0) == 0) found.push_back(e.path().filename().string());
    return found;
  }
};

// What a stopped run leaves: the rows, the counters, the error records.
struct Outcome {
  Names rows;
  std::int64_t seen, examined;
  std::vector<std::pair<std::string, std::string>> errors;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "seen " << o.seen << ", examined " << o.examined << ", rows {";
    for (const auto& r : o.rows) *os << " " << r;
    *os << " }, errors " << o.errors.size();
  }
};
Outcome OutcomeOf(const Search& s) {
  return {s.host.Captions(), s.engine.FilesSeen, s.engine.FilesExamined, ErrorRecords(s.engine)};
}

// The names of a folder's entries in the order the walk meets them.
Names ListingOrder(const std::string& folder) {
  Names names;
  os::DirListing listing;
  os::DirEntry e;
  if (listing.Open(os::WithTrailingSeparator(folder), e) != os::ListingStart::Ok) return names;
  do {
    if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
  } while (listing.Next(e));
  return names;
}

// Stop pressed while a 4 GiB file is scanned ends the run there: the file is
// left unread and unreported (its needle lies at its very end), and the run
// ends as a Stop between files would have ended it right after that file:
// the rows and counters of the files before it and of it, no error record.
TEST(LongWork, StopInsideALongFileEndsTheRunAsAStopAfterThatFile) {
  Search s;
  for (const char* name : {"a.txt", "b.txt"}) s.tree.Write(name, "needle");
  const std::string long_file = s.tree.Path("long.bin");
  MakeLongFile(long_file, 4096 * kMiB, "needle");
  for (const char* name : {"c.txt", "d.txt"}) s.tree.Write(name, "needle");

  // The host's pump presses Stop the first time it runs once the long file
  // is the current one.
  s.StopOnceWhen([&] { return s.engine.CurrentFile == long_file; });
  const IoCounts before = ProcessIo();
  ASSERT_TRUE(s.engine.bFindClick());
  const IoCounts after = ProcessIo();
  ASSERT_TRUE(s.pressed);
  if (before.read >= 0) {
    EXPECT_LT(after.read - before.read, 64 * kMiB);
  }
  EXPECT_TRUE(s.EndedStopped());

  Outcome expected{{}, 0, 0, {}};
  for (const std::string& name : ListingOrder(s.tree.Root())) {
    ++expected.seen;
    if (name == "long.bin") break;
    expected.rows.push_back(name);
  }
  std::sort(expected.rows.begin(), expected.rows.end());
  expected.examined = expected.seen;
  EXPECT_EQ(OutcomeOf(s), expected);
}

// Stop pressed while a member of hundreds of megabytes is unpacked cancels
// that unpacking: under an unpack cap far below the member nothing trips
// the cap, nothing lands in the ErrorList and no folder stays behind.
TEST(LongWork, StopInsideALongMemberCancelsItsUnpacking) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"zeros.gz", GzipOfZeros(400 * kMiB)},
      {"spaces.lzh", LhaOfSpacesAndNeedle(24)},  // 24 blocks: 384 MiB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Search s;
    const std::string name = s.tag + c.name;
    s.tree.Write(name, c.bytes);
    s.engine.Request.UnpackCapMb = 64;
    s.StopOnceWhen([&] { return s.Unpacking(name); });
    const IoCounts before = ProcessIo();
    ASSERT_TRUE(s.engine.bFindClick());
    const IoCounts after = ProcessIo();
    EXPECT_TRUE(s.pressed);
    if (before.written >= 0) {
      EXPECT_LT(after.written - before.written, 32 * kMiB);
    }
    EXPECT_TRUE(s.EndedStopped());
    // The stopped run has left its folder to be deleted behind its end.
    s.engine.FinishDeletions();
    EXPECT_EQ(ErrorRecords(s.engine), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(s.host.Captions(), Names{});
    EXPECT_EQ(s.TempEntries(), Names{});
  }
}

// Stop pressed while an archive of thousands of empty members is unpacked
// (no member writes a byte) ends the unpacking after a part of them.
TEST(LongWork, StopBetweenManyEmptyMembersCancelsTheUnpacking) {
  Search s;
  std::vector<archive_test::ZipItem> items;
  for (int i = 0; i < 4000; ++i) items.push_back({"e" + std::to_string(i) + ".txt", ""});
  const std::string name = s.tag + "empty.zip";
  s.tree.Write(name, archive_test::BuildZip(items));
  s.StopOnceWhen([&] { return s.Unpacking(name); });
  ASSERT_TRUE(s.engine.bFindClick());
  EXPECT_TRUE(s.pressed);
  EXPECT_LT(s.engine.FilesExtracted, 1000);
  EXPECT_TRUE(s.EndedStopped());
  s.engine.FinishDeletions();
  EXPECT_TRUE(s.engine.ErrorList.empty());
  EXPECT_EQ(s.TempEntries(), Names{});
}

// Stop pressed while a long RTF document is read and converted (a file, and
// a member held in memory) ends the run there: the needle at its end is not
// reported.
TEST(LongWork, StopInsideALongRtfDocumentEndsTheRunThere) {
  std::string rtf = "{\\rtf1\\ansi ";
  while (rtf.size() < 40 * kMiB) rtf += "\\par a line of a long document, nothing to find here\r\n";
  rtf += "\\par the needle}\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string current;  // the file current while the document is searched
  };
  const Case cases[] = {
      {"long.rtf", rtf, "long.rtf"},
      {"doc.zip", archive_test::BuildZip({{"long.rtf", rtf, 8}}), "long.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Search s;
    s.engine.Request.Rtf = true;
    s.tree.Write(c.name, c.bytes);
    auto on_document = [&] {
      const std::string& current = s.engine.CurrentFile;
      return current.size() >= c.current.size() &&
             current.compare(current.size() - c.current.size(), c.current.size(), c.current) == 0;
    };
    // Unstopped, the needle is found, and the pump runs all through the
    // document (a mebibyte at a time), not only before it.
    int pumps = 0;
    s.host.on_pump = [&] { pumps += on_document() ? 1 : 0; };
    ASSERT_TRUE(s.engine.bFindClick());
    ASSERT_EQ(s.engine.FilesFound, 1);
    EXPECT_GT(pumps, 10);  // 1 or 2 when only the walk hands it over
    // Stop halfway through: the needle is not reported, and the run ends
    // there.
    const int halfway = pumps / 2;
    int seen = 0, after = 0;
    s.host.on_pump = [&] {
      if (!on_document()) return;
      if (++seen == halfway) {
        s.engine.Button6Click();
      } else if (seen > halfway) {
        ++after;
      }
    };
    ASSERT_TRUE(s.engine.bFindClick());
    EXPECT_EQ(seen - after, halfway);
    EXPECT_LE(after, 2);
    EXPECT_EQ(s.engine.FilesFound, 0);
    EXPECT_TRUE(s.EndedStopped());
  }
}

// Stop pressed while a large unpacked tree is deleted is seen on the way:
// the deletion hands the rest over and returns, and the tree goes all the
// same, with nothing in the ErrorList.
TEST(LongWork, StopDuringTheDeletionOfALargeTreeHandsTheRestOver) {
  Search s;
  const std::string folder = os::TempFolder() + s.tag + "many.zip$";
  std::filesystem::create_directories(host_path::FromNarrow(folder));
  for (int i = 0; i < 3000; ++i)
    std::ofstream(host_path::FromNarrow(folder + os::kPathSeparator + "m" + std::to_string(i) + ".txt"),
                  std::ios::binary)
        << "x";
  ASSERT_EQ(s.TempEntries(), Names{s.tag + "many.zip$"});
  // The deletion weighs its 3000 entries as 12 MiB: the pump runs a dozen
  // times on the way unless the first press ends it.
  int pumps = 0;
  s.host.on_pump = [&] {
    if (++pumps == 1) s.engine.Button6Click();
  };
  s.engine.RemoveTempFolder(folder);
  EXPECT_EQ(pumps, 1);
  s.engine.FinishDeletions();
  EXPECT_TRUE(s.engine.ErrorList.empty());
  EXPECT_EQ(s.TempEntries(), Names{});
}

// Pause pressed while a member is unpacked holds the run right there (the
// walk does not go on into the archive's folder), pumping; resumed, the run
// gives the rows of a run never paused, the member whole and checked.
TEST(LongWork, PauseInsideAMemberHoldsItAndResumesToTheSameRows) {
  Search s;
  const std::string name = s.tag + "spaces.lzh";
  s.tree.Write("a.txt", "needle");
  s.tree.Write(name, LhaOfSpacesAndNeedle(3));  // 48 MiB of spaces, then the needle

  ASSERT_TRUE(s.engine.bFindClick());
  const Names unpaused = s.host.Captions();
  ASSERT_EQ(unpaused.size(), 2u);
  ASSERT_TRUE(s.engine.ErrorList.empty());

  bool paused_once = false;
  std::vector<int> depths_while_paused;
  std::vector<std::size_t> rows_while_paused;
  s.host.on_pump = [&] {
    if (!paused_once && s.Unpacking(name)) {
      paused_once = true;
      s.engine.bPauseClick();
      return;
    }
    if (!s.engine.PauseRequested) return;
    depths_while_paused.push_back(s.engine.Depth);
    rows_while_paused.push_back(s.host.rows.size());
    if (depths_while_paused.size() == 3) s.engine.bPauseClick();  // resume
  };
  const int waits_before = s.host.waits;
  ASSERT_TRUE(s.engine.bFindClick());
  EXPECT_TRUE(paused_once);
  EXPECT_EQ(s.host.waits - waits_before, 3);
  EXPECT_EQ(depths_while_paused, (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(rows_while_paused.size(), 3u);
  EXPECT_EQ(rows_while_paused.front(), rows_while_paused.back());  // nothing moved while paused
  EXPECT_EQ(s.host.Captions(), unpaused);
  EXPECT_TRUE(s.engine.ErrorList.empty());
  EXPECT_EQ(s.host.panels[engine::kPanelStatus].rfind(engine::msg::SearchFinished(), 0), 0u);
  EXPECT_EQ(s.TempEntries(), Names{});
}

}  // namespace

// Large RTF documents searched with the address space limited (as a commit
// limit does on Windows): a document the search cannot hold is named in the
// error list and the run goes on to find the other files; nothing aborts.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/rtf_text.h"
#include "engine/search_engine.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

struct RecordingHost : SearchHost {
  std::vector<ResultItem> rows;
  void AddResultRow(const ResultItem& item) override { rows.push_back(item); }
};

// An RTF file of `size` bytes: `head`, NUL bytes (a sparse file: nothing
// written), then `tail`.
std::string SparseRtf(const TempDir& dir, const std::string& name, const std::string& head, std::int64_t size,
                      const std::string& tail) {
  const std::string path = dir.Write(name, head);
  const int fd = ::open(path.c_str(), O_WRONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<std::int64_t>(tail.size())),
            static_cast<ssize_t>(tail.size()));
  ::close(fd);
  return path;
}

std::int64_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

struct Case {
  const char* what;
  std::string head;
  std::int64_t size;
  std::string tail;
  std::int64_t headroom;         // address space allowed beyond what is in use
  const std::string* record;     // the error record expected, or none
  bool found;                    // whether the document itself is reported
};

// In the child: the document, then a small file with the word, are searched
// under the limit; the exit code says whether all went as expected.
[[noreturn]] void SearchUnderLimit(const Case& c, const std::string& rtf, const std::string& plain) {
  const std::int64_t limit = AddressSpaceInUse() + c.headroom;
  const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  if (::setrlimit(RLIMIT_AS, &r) != 0) std::_Exit(3);
  RecordingHost host;
  SearchEngine engine(host);
  engine.Request.Query = "needle";
  engine.Request.Rtf = true;
  if (!engine.PreparePatterns()) std::_Exit(4);
  for (const std::string& path : {rtf, plain}) {
    engine.CurrentFile = path;
    engine.ScanFile(path, path == rtf ? c.size : 6);
  }
  const std::vector<std::string> expected_errors =
      c.record ? std::vector<std::string>{*c.record, rtf, ""} : std::vector<std::string>{};
  const std::size_t expected_rows = c.found ? 2 : 1;
  if (engine.ErrorList != expected_errors) {
    std::fprintf(stderr, "errors: %zu entries, rows %zu, limit %lld\n", engine.ErrorList.size(), host.rows.size(),
                 static_cast<long long>(limit));
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Vm", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
    std::_Exit(5);
  }
  if (host.rows.size() != expected_rows || host.rows.back().FullPath != plain) {
    std::fprintf(stderr, "rows: %zu\n", host.rows.size());
    std::_Exit(6);
  }
  std::_Exit(0);
}

TEST(RtfMemoryDeathTest, DocumentsTooLargeToHoldAreRecordedAndTheRunGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case cases[] = {
      {"past the search's limit", "{\\rtf1\\ansi ", kRtfSearchLimit + kMiB, "needle}", 400 * kMiB,
       &msg::RtfTooLarge(), false},
      {"its text does not fit", "{\\rtf1\\ansi needle ", 200 * kMiB, "}", 300 * kMiB, &msg::RtfOutOfMemory(), false},
      {"its text fits", "{\\rtf1\\ansi ", 64 * kMiB, " needle}", 300 * kMiB, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string rtf = SparseRtf(dir, "big.rtf", c.head, c.size, c.tail);
    const std::string plain = dir.Write("plain.txt", "needle");
    EXPECT_EXIT(SearchUnderLimit(c, rtf, plain), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace

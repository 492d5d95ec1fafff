// The search unpacks RAR archives through the RAR library and finds text in
// their members; a cabinet is never unpacked by the search.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "archive/crc.h"
#include "archive/external/external_libraries.h"
#include "engine/search_engine.h"
#include "engine/search_host.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"
#include "tests/support/host_path.h"

namespace {

class Rows : public engine::SearchHost {
 public:
  std::vector<std::string> captions;
  std::function<void()> on_pump;
  void AddResultRow(const engine::ResultItem& item) override { captions.push_back(item.Caption); }
  void PumpMessages() override {
    if (on_pump) on_pump();
  }
  void Wait(int) override {}
};

using archive_test::Put16;
using archive_test::Put32;

// Asks `search` for `query` through `tree`, archives included.
void Ask(engine::SearchEngine& search, const readers_test::TempFolder& tree, const char* query) {
  search.Request.Folders = {tree.Dir().substr(0, tree.Dir().size() - 1)};
  search.Request.Query = query;
  search.Request.Subfolders = true;
  search.Request.Archives = true;
}
// A RAR 4 block: its header CRC (the low half of the CRC-32 of the rest of
// the header) before `rest`.
std::string RarBlock(const std::string& rest) {
  std::string block;
  Put16(block, archive::Crc32Of(rest.data(), rest.size()) & 0xFFFF);
  return block + rest;
}

// Writes a RAR 4 archive of one stored member of `size` zero bytes, the
// member's bytes left a hole in the file. Its CRC is left 0: the runs that
// read it are stopped long before its end.
void WriteStoredRar(const std::string& path, const std::string& name, std::uint32_t size) {
  std::string head("Rar!\x1a\x07\x00", 7);
  std::string main;
  main.push_back(0x73);
  Put16(main, 0);
  Put16(main, 13);
  main.append(6, '\0');
  head += RarBlock(main);
  std::string file;
  file.push_back(0x74);
  Put16(file, 0x8000);
  Put16(file, static_cast<std::uint32_t>(32 + name.size()));
  Put32(file, size);        // packed
  Put32(file, size);        // unpacked
  file.push_back(2);        // Windows
  Put32(file, 0);           // CRC
  Put32(file, 0x5A210000);  // 2025-01-01
  file.push_back(20);       // version needed
  file.push_back(0x30);     // stored
  Put16(file, static_cast<std::uint32_t>(name.size()));
  Put32(file, 0x20);
  head += RarBlock(file + name);
  std::ofstream out(std::filesystem::path(host_path::FromNarrow(path)), std::ios::binary);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.seekp(size, std::ios::cur);
  const std::string end("\xc4\x3d\x7b\x00\x40\x07\x00", 7);
  out.write(end.data(), static_cast<std::streamsize>(end.size()));
}

TEST(RarSearch, TheSearchFindsTextInsideARar) {
  const std::string sample = readers_test::Shared("rar/Rar5.rar");
  if (!readers_test::Exists(sample)) GTEST_SKIP() << "../shared/fixtures/rar is absent: RAR search not tested";
  const archive::ExternalLibrariesScope libraries;
  if (!archive::RarLibraryEntries())
    GTEST_SKIP() << "unrar3.dll is not beside the test program: the search into RAR not tested";

  readers_test::TempFolder tree;
  std::string bytes;
  ASSERT_TRUE(os::ReadWholeFile(sample, bytes));
  ASSERT_TRUE(os::WriteWholeFile(tree.File("old.rar"), bytes));
  Rows host;
  engine::SearchEngine search{host};
  Ask(search, tree, "Collections");
  ASSERT_TRUE(search.bFindClick());
  const std::string sep(1, os::kPathSeparator);
  // The text member has a Cyrillic name: "тест.txt".
  EXPECT_EQ(host.captions, std::vector<std::string>{"old.rar <" + sep + "тест.txt>"});
  EXPECT_EQ(search.FilesExtracted, 3);
  EXPECT_TRUE(search.ErrorList.empty());
}

// Stop pressed while the RAR library writes a member of hundreds of
// megabytes ends the run there: the library is told to cancel from its
// progress callback, no row, no error record, and the unpacked folder goes.
TEST(RarSearch, StopInsideALongMemberCancelsItsUnpacking) {
  const archive::ExternalLibrariesScope libraries;
  if (!archive::RarLibraryEntries())
    GTEST_SKIP() << "unrar3.dll is not beside the test program: Stop inside a RAR not tested";
  readers_test::TempFolder tree;
  const std::string archive_name = "long" + std::to_string(std::random_device{}() % 100000000) + ".rar";
  WriteStoredRar(tree.File(archive_name), "needle.txt", 768u << 20);
  Rows host;
  engine::SearchEngine search{host};
  Ask(search, tree, "needle");
  // Pressed at the first pump once the library has begun the member in the
  // level's folder. The engine's pump runs after every mebibyte the library
  // hands over: a library not told to cancel goes on calling it hundreds of
  // times.
  const std::string level_prefix = os::TempFolder() + archive_name.substr(0, archive_name.size() - 4);
  bool pressed = false;
  int pumps_after_press = 0;
  host.on_pump = [&] {
    if (pressed) {
      ++pumps_after_press;
      return;
    }
    if (search.Depth != 0 || search.StatusText.find(archive_name) == std::string::npos) return;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host_path::FromNarrow(os::TempFolder()), ec)) {
      if (host_path::ToNarrow(e.path()).rfind(level_prefix, 0) == 0 && std::filesystem::exists(e.path() / "needle.txt", ec)) {
        pressed = true;
        search.Button6Click();
      }
    }
  };
  ASSERT_TRUE(search.bFindClick());
  ASSERT_TRUE(pressed);
  EXPECT_LT(pumps_after_press, 8);
  EXPECT_TRUE(search.StopRequested);
  EXPECT_TRUE(host.captions.empty());
  search.FinishDeletions();
  EXPECT_TRUE(search.ErrorList.empty());
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(host_path::FromNarrow(os::TempFolder()), ec))
    EXPECT_NE(host_path::ToNarrow(e.path()).rfind(level_prefix, 0), 0u) << host_path::ToNarrow(e.path());
}

}  // namespace

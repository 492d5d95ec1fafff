// The settings file's keys, defaults, order and trimming.
#include <gtest/gtest.h>

#include <vector>

#include "finder/settings.h"

namespace {

// The settings in memory, with the order of the reads and writes kept.
class MemoryStore : public dialogs::MemorySettingsStore {
 public:
  // Records each section/key before passing to the memory store, so the tests can check the order
  // of reads.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) override {
    reads.push_back(section + "/" + key);
    return MemorySettingsStore::ReadString(section, key, default_value);
  }
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override {
    writes.push_back(section + "/" + key);
    return MemorySettingsStore::WriteString(section, key, value);
  }
  // Reads through the base class so that checking a value is not recorded; "<missing>" marks a key
  // that was never written.
  std::string Value(const std::string& section, const std::string& key) {
    return MemorySettingsStore::ReadString(section, key, "<missing>");
  }
  std::vector<std::string> reads, writes;
};

// The order that both reading and writing the settings must follow.
const std::vector<std::string> kKeyOrder = {"SET/ScanDir", "SET/ExtractDir", "SET/FileName"};

TEST(FinderSettings, DefaultsWithoutTheSection) {
  MemoryStore store;
  // Written through the base class so it is not recorded; a key in another section must not be
  // used.
  store.MemorySettingsStore::WriteString("OTHER", "ScanDir", "D:\\Elsewhere");
  finder::FinderSettings s = finder::ReadFinderSettings(store);
  EXPECT_EQ(s.scan_dir, "C:\\");
  EXPECT_EQ(s.extract_dir, "C:\\");
  EXPECT_EQ(s.file_name, "*.*");
  EXPECT_EQ(store.reads, kKeyOrder);
}

TEST(FinderSettings, WritesTrimmedFolderAndMaskAndReadsThemBack) {
  MemoryStore store;
  // ScanDir and FileName come back trimmed, while ExtractDir keeps its blanks.
  finder::FinderSettings s{"  D:\\Data\\ \t", " E:\\Out\\ ", "  *.txt  "};
  EXPECT_TRUE(finder::WriteFinderSettings(store, s));
  EXPECT_EQ(store.writes, kKeyOrder);
  EXPECT_EQ(store.Value("SET", "ScanDir"), "D:\\Data\\");
  EXPECT_EQ(store.Value("SET", "ExtractDir"), " E:\\Out\\ ");  // kept as it is
  EXPECT_EQ(store.Value("SET", "FileName"), "*.txt");
  finder::FinderSettings back = finder::ReadFinderSettings(store);
  EXPECT_EQ(back.scan_dir, "D:\\Data\\");
  EXPECT_EQ(back.file_name, "*.txt");
}

TEST(FinderSettings, AFailedWriteIsReportedAfterTryingEveryKey) {
  MemoryStore store;
  // Makes every write fail; all three keys must still be tried, in order.
  store.fail_writes = true;
  EXPECT_FALSE(finder::WriteFinderSettings(store, {"a", "b", "c"}));
  EXPECT_EQ(store.writes, kKeyOrder);
}

TEST(FinderSettings, FileIsNamedAfterTheProgram) {
  // Only the program's own extension is replaced, in any case: a dot in a folder name is left
  // alone, a name without an extension gets ".ini" added, and only the last dot of the file name
  // counts.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Programs\\Varnel.exe", "C:\\Programs\\Varnel.ini"},
      {"C:\\My.Tools\\Varnel", "C:\\My.Tools\\Varnel.ini"},
      {"/opt/varnel/Varnel.EXE", "/opt/varnel/Varnel.ini"},
      {"C:\\Programs\\finder.v2.exe", "C:\\Programs\\finder.v2.ini"},
  };
  for (auto& [program, ini] : cases) EXPECT_EQ(finder::SettingsPathFor(program), ini);
}

TEST(FinderSettings, TrimDropsBlanksAndControlCharacters) {
  // Tabs, carriage returns and newlines are dropped along with spaces, while inner blanks stay.
  EXPECT_EQ(finder::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(finder::Trim("   "), "");
  EXPECT_EQ(finder::Trim(""), "");
}

}  // namespace

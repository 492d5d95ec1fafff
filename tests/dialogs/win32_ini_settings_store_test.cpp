// The settings file through the system's profile functions: a file the user
// (or another tool) saved as UTF-16 stays UTF-16 and keeps every key when a
// value Windows-1251 lacks is written to it.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/win32_ini_settings_store.h"
#include "os/file.h"
#include "os/win32_long_path.h"
#include "tests/support/temp_dir.h"

namespace dialogs {
namespace {

// "C:\Қазақ_😀" in os/'s path form (UTF-8): Windows-1251 lacks Қ and the emoji.
const std::string kKazakhFolder = "C:\\\xD2\x9A\xD0\xB0\xD0\xB7\xD0\xB0\xD2\x9B_\xF0\x9F\x98\x80";

// UTF-8 text as UTF-16 bytes behind their byte order mark.
std::string Utf16File(const std::string& utf8, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t c : os::PathToWide(utf8)) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
    bytes += big_endian ? hi : lo;
    bytes += big_endian ? lo : hi;
  }
  return bytes;
}

TEST(IniSettingsStore, AUtf16FileStaysUtf16AndKeepsEveryKey) {
  const std::string original =
      "[SET]\r\nfWidth=640\r\nfLeft=10\r\nScanDir=C:\\Документы\r\n[DirList]\r\n1=0 C:\\Отчёты\r\n";
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "UTF-16 big-endian" : "UTF-16 little-endian");
    TempDir dir;
    const std::string path = dir.Write("Lorvex.ini", Utf16File(original, big_endian));
    IniSettingsStore store(path);
    EXPECT_EQ(store.ReadPath("SET", "ScanDir", ""), "C:\\Документы");

    ASSERT_TRUE(store.WritePath("DirList", "2", "1 " + kKazakhFolder));
    ASSERT_TRUE(store.WriteString("SET", "fTop", "25"));

    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile(path, bytes));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), big_endian ? "\xFE\xFF" : "\xFF\xFE");
    IniSettingsStore again(path);
    EXPECT_EQ(again.ReadString("SET", "fWidth", ""), "640");
    EXPECT_EQ(again.ReadString("SET", "fLeft", ""), "10");
    EXPECT_EQ(again.ReadString("SET", "fTop", ""), "25");
    EXPECT_EQ(again.ReadPath("SET", "ScanDir", ""), "C:\\Документы");
    const auto folders = again.ReadPathSection("DirList");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].second, "0 C:\\Отчёты");
    EXPECT_EQ(folders[1].second, "1 " + kKazakhFolder);
  }
}

}  // namespace
}  // namespace dialogs

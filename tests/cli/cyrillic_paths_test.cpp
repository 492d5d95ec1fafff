// Cyrillic names where a Russian Windows has them: the user's temporary folder
// (C:\Users\Иван\AppData\Local\Temp) and the files searched. Paths are
// UTF-8 on every platform. Each test points the temporary folder at a Cyrillic folder the
// way the system would (TEMP and TMP on Windows, TMPDIR elsewhere).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "os/win32_long_path.h"
#endif

#include "archive/gzip/un_gzip.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"

namespace {

const std::string kFolderName = "Временные";
const std::string kCatFile = "кот.txt";

void SetTempVariable(const std::string& folder) {
#ifdef _WIN32
  ::SetEnvironmentVariableW(L"TEMP", os::PathToWide(folder).c_str());
  ::SetEnvironmentVariableW(L"TMP", os::PathToWide(folder).c_str());
#else
  ::setenv("TMPDIR", folder.c_str(), 1);
#endif
}

std::string TempVariable() {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH * 2];
  const DWORD n = ::GetEnvironmentVariableW(L"TEMP", buffer, MAX_PATH * 2);
  return n > 0 && n < MAX_PATH * 2 ? os::PathFromWide(std::wstring_view(buffer, n)) : std::string();
#else
  const char* v = std::getenv("TMPDIR");
  return v ? v : "";
#endif
}

void WriteText(const std::string& path, const std::string& text) {
  os::OutputFile f;
  ASSERT_TRUE(f.Create(os::FolderOf(path), os::NameOf(path))) << path;
  ASSERT_EQ(f.Write(text.data(), text.size()), os::WriteResult::kOk);
  f.Close();
  f.Commit();
}

// The temporary folder moved to a new Cyrillic folder below the real one for
// the test, and back afterwards.
class CyrillicTemp : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TempVariable();
    folder_ = os::TempFolder() + kFolderName + "-" + std::to_string(std::rand()) + os::kPathSeparator;
    ASSERT_TRUE(os::MakeDirs(folder_));
    SetTempVariable(folder_.substr(0, folder_.size() - 1));
  }
  void TearDown() override {
    os::DeleteFileAt(folder_ + kCatFile);
    SetTempVariable(saved_);
#ifdef _WIN32
    ::RemoveDirectoryW(os::WidePath(folder_).c_str());
#else
    std::remove(folder_.c_str());
#endif
  }
  std::string saved_, folder_;
};

}  // namespace

TEST_F(CyrillicTemp, TheTemporaryFolderKeepsItsLetters) {
  EXPECT_EQ(os::TempFolder(), folder_);
  archive::TUnGZip gzip;
  EXPECT_EQ(gzip.TempDir(), folder_);
  EXPECT_TRUE(os::IsDirectory(gzip.TempDir()));
}

// lorvex-cli scan on "кот.txt" in the Cyrillic temporary folder: found, and
// nothing reported as unreadable.
TEST_F(CyrillicTemp, ScanFindsTextInAFileWithACyrillicName) {
  const std::string cat = folder_ + kCatFile;
  WriteText(cat, "the cat says purr\r\n");
  const std::string command =
      std::string("\"") + LORVEX_CLI + "\" scan --query purr \"" + cat + "\"";
#ifdef _WIN32
  // cmd.exe takes the whole line in quotes when it starts with one.
  FILE* pipe = ::_wpopen(os::PathToWide("\"" + command + " 2>&1\"").c_str(), L"r");
#else
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
#endif
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
#ifdef _WIN32
  const int status = ::_pclose(pipe);
#else
  const int status = ::pclose(pipe);
#endif
  EXPECT_EQ(status, 0) << output;
  // A pipe on Windows gets Windows-1251 bytes.
#ifdef _WIN32
  EXPECT_NE(output.find("\xEA\xEE\xF2.txt"), std::string::npos) << output;
#else
  EXPECT_NE(output.find(kCatFile), std::string::npos) << output;
#endif
}

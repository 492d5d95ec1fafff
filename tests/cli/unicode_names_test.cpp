// lorvex-cli on names in every script a user's downloads bring (Latin
// accents, Kazakh, Ukrainian, CJK, emoji) and on a path past 260 characters:
// the same files are found, listed and extracted on every platform. Paths are
// UTF-8; on Windows the output reaches this pipe as Windows-1251, with '?'
// for each letter it lacks (a console gets every name exactly).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "os/win32_long_path.h"
#endif

#include "os/delete_tree.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/cp1251.h"
#include "text/codepages.h"
#include "text/path_text.h"

namespace {

struct CliRun {
  int status = -1;
  std::string output;
};

// A folder is given without its trailing separator: "C:\dir\" would end in
// an escaped quote on Windows.
std::string Quoted(const std::string& arg) { return "\"" + arg + "\""; }

std::string Bare(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// Runs lorvex-cli with `args` (UTF-8), its output and errors through a pipe.
CliRun RunCli(const std::vector<std::string>& args) {
  std::string command = Quoted(LORVEX_CLI);
  for (const std::string& a : args) command += " " + Quoted(a);
  CliRun run;
#ifdef _WIN32
  SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &sa, 0)) return run;
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = write_end;
  start.hStdError = write_end;
  PROCESS_INFORMATION process{};
  std::wstring wide = os::PathToWide(command);
  const BOOL started =
      ::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
  ::CloseHandle(write_end);
  if (started) {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) run.output.append(buffer, got);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 255;
    ::GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(read_end);
#else
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

// A name (or a text) as the pipe shows it.
std::string Shown(const std::string& path) {
#ifdef _WIN32
  return text::PathToText(path);
#else
  return path;
#endif
}

bool HasLineStarting(const std::string& output, const std::string& start) {
  return output.rfind(start, 0) == 0 || output.find("\n" + start) != std::string::npos;
}

std::string InPage(const std::string& cp1251, text::CodePage page) {
  return text::Recode(cp1251, text::ToEncodingTable(page));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  os::OutputFile f;
  ASSERT_TRUE(f.Create(os::FolderOf(path), os::NameOf(path))) << path;
  ASSERT_EQ(f.Write(bytes.data(), bytes.size()), os::WriteResult::kOk);
  ASSERT_TRUE(f.Close());
  ASSERT_TRUE(f.Commit());
}

// "Мурлыка" in each of the five code pages the search knows, one per file.
class UnicodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = os::TempFolder() + "lv-юникод-" + std::to_string(std::rand()) + os::kPathSeparator;
    folder_ = root_ + "папка_é_Қ_ї_中_😀" + os::kPathSeparator;
    ASSERT_TRUE(os::MakeDirs(folder_));
    const std::string word = W("мурлыка");
    files_ = {
        {"café_кот.txt", "a " + word + " b"},
        {"Қазақ_кот.txt", "a " + InPage(word, text::CodePage::Oem866) + " b"},
        {"їжак_кот.txt", "a " + InPage(word, text::CodePage::Koi8r) + " b"},
        {"中文_кот.txt", "a " + InPage(word, text::CodePage::Iso88595) + " b"},
        {"😀_кот.txt", Utf16(" " + word + " ")},
    };
    for (const auto& [name, bytes] : files_) WriteBytes(folder_ + name, bytes);
    // A path well past 260 characters (and past 260 UTF-16 units).
    deep_ = root_;
    for (int i = 0; i < 6; ++i)
      deep_ += "глубокая_папка_" + std::to_string(i) + "_" + std::string(40, 'x') + os::kPathSeparator;
    deep_ += "на_дне_中.txt";
    WriteBytes(deep_, "the " + word);
  }
  void TearDown() override { os::DeleteTempTree(root_.substr(0, root_.size() - 1)); }

  std::string root_, folder_, deep_;
  std::vector<std::pair<std::string, std::string>> files_;
};

TEST_F(UnicodeNames, SearchFindsEveryNameInEveryCodePage) {
  ASSERT_GT(deep_.size(), 300u);
  const CliRun run = RunCli({"search", "--query", "мурлыка", "--cp", "win,oem,koi,iso,uni", "--subdirs", Bare(root_)});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const auto& [name, bytes] : files_)
    EXPECT_TRUE(HasLineStarting(run.output, Shown(name) + "\t")) << name << "\n" << run.output;
  EXPECT_TRUE(HasLineStarting(run.output, Shown(os::NameOf(deep_)) + "\t")) << run.output;
  EXPECT_NE(run.output.find(Shown(os::FolderOf(deep_))), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(Shown("Найдено файлов: 6,")), std::string::npos) << run.output;
  // Nothing could not be opened.
  EXPECT_EQ(run.output.find(Shown("Открытие")), std::string::npos) << run.output;
}

TEST_F(UnicodeNames, MasksFoldLettersOfTheNames) {
  const CliRun run = RunCli({"search", "--query", "мурлыка", "--cp", "win,oem,koi,iso,uni", "--mask", "ҚАЗАҚ*;CAFÉ*",
                          Bare(folder_)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(HasLineStarting(run.output, Shown("Қазақ_кот.txt") + "\t")) << run.output;
  EXPECT_TRUE(HasLineStarting(run.output, Shown("café_кот.txt") + "\t")) << run.output;
  EXPECT_NE(run.output.find(Shown("Найдено файлов: 2,")), std::string::npos) << run.output;
}

// A ZIP member named in UTF-8 with letters Windows-1251 lacks: listed, found
// inside the archive, and extracted under its own name.
TEST_F(UnicodeNames, ZipMemberOutsideWindows1251) {
  const std::string member = "Қазақ_中😀.txt";
  archive_test::ZipItem item{member, "the " + W("мурлыка")};
  item.flags = 0x800;  // the name is UTF-8
  const std::string zip = folder_ + "архив_é.zip";
  WriteBytes(zip, archive_test::BuildZip({item}));

  const CliRun listed = RunCli({"list", zip});
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_TRUE(HasLineStarting(listed.output, Shown(member) + "\t")) << listed.output;

  const CliRun found = RunCli({"search", "--query", "мурлыка", "--archives", Bare(folder_)});
  EXPECT_EQ(found.status, 0) << found.output;
  const std::string caption = "архив_é.zip <" + std::string(1, os::kPathSeparator) + member + ">\t";
  EXPECT_TRUE(HasLineStarting(found.output, Shown(caption))) << found.output;

  const std::string out = root_ + "выход_ї_😀";
  const CliRun extracted = RunCli({"extract", zip, out});
  EXPECT_EQ(extracted.status, 0) << extracted.output;
  EXPECT_NE(extracted.output.find("extracted: 1"), std::string::npos) << extracted.output;
  std::string bytes;
  EXPECT_TRUE(os::ReadWholeFile(out + os::kPathSeparator + member, bytes));
  EXPECT_EQ(bytes, item.data);
}

}  // namespace

// Text written today: UTF-8 with Russian and Kazakh words. Found with the
// default code pages and named "UTF-8"; a Kazakh query finds UTF-8 (and
// UTF-16) only, and is refused only when no chosen code page can hold it.
class Utf8Texts : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = os::TempFolder() + "lv-utf8-" + std::to_string(std::rand()) + os::kPathSeparator;
    ASSERT_TRUE(os::MakeDirs(root_));
    WriteBytes(root_ + "привет.txt", "Привет мир, это тест");
    WriteBytes(root_ + "қазақ.txt", "Қазақ тілі және Русский язык");
    WriteBytes(root_ + "cp1251.txt", W("Привет из 1995 года"));
    WriteBytes(root_ + "ascii.txt", "nothing here");
  }
  void TearDown() override { os::DeleteTempTree(root_.substr(0, root_.size() - 1)); }
  std::string root_;
};

TEST_F(Utf8Texts, FoundWithTheDefaultCodePagesAndNamed) {
  const CliRun run = RunCli({"search", "--query", "привет", Bare(root_)});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(HasLineStarting(run.output, Shown("привет.txt") + "\t")) << run.output;
  EXPECT_NE(run.output.find("\tUTF-8"), std::string::npos) << run.output;
  EXPECT_TRUE(HasLineStarting(run.output, "cp1251.txt\t")) << run.output;
  EXPECT_NE(run.output.find(Shown("Найдено файлов: 2,")), std::string::npos) << run.output;

  const CliRun without = RunCli({"search", "--query", "привет", "--cp", "win,oem,koi,iso", Bare(root_)});
  EXPECT_NE(without.output.find(Shown("Найдено файлов: 1,")), std::string::npos) << without.output;

  const CliRun both = RunCli({"scan", "--query", "РУССКИЙ+қазақ", root_ + "қазақ.txt"});
  EXPECT_EQ(both.status, 0) << both.output;
  EXPECT_NE(both.output.find("\tUTF-8"), std::string::npos) << both.output;
}

TEST_F(Utf8Texts, AQueryNoChosenCodePageHoldsIsRefused) {
  const CliRun kazakh = RunCli({"search", "--query", "ҚАЗАҚ", "--cp", "win,oem", Bare(root_)});
  EXPECT_EQ(kazakh.status, 2) << kazakh.output;
  EXPECT_NE(kazakh.output.find("none of the chosen code pages"), std::string::npos) << kazakh.output;
  const CliRun utf8 = RunCli({"search", "--query", "ҚАЗАҚ", "--cp", "win,utf8", Bare(root_)});
  EXPECT_EQ(utf8.status, 0) << utf8.output;
  EXPECT_TRUE(HasLineStarting(utf8.output, Shown("қазақ.txt") + "\t")) << utf8.output;
  EXPECT_NE(utf8.output.find(Shown("Найдено файлов: 1,")), std::string::npos) << utf8.output;
}

// Names Windows-1251 lacks (é, Қ, ї, a CJK letter, an emoji) under Wine: the
// search reaches them in every code page, the rows, the path label and the
// viewer show them exactly (read back wide), rename, copy and delete act on
// them, a list file keeps them, and a file whose path passes 260 characters
// is found and opened.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "dialogs/win32_lorvex_rename.h"
#include "lorvex_harness.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/win32_long_path.h"
#include "text/path_text.h"
#include "win/dialog_form.h"
#include "win/shell.h"
#include "win/shell_actions.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

const std::string kE = "caf\xC3\xA9";           // é
const std::string kKa = "\xD2\x9A";             // Қ
const std::string kYi = "\xD1\x97";             // ї (Windows-1251 has it)
const std::string kCjk = "\xE4\xB8\xAD";        // 中
const std::string kEmoji = "\xF0\x9F\x98\x80";  // 😀, outside the BMP

std::string P(const char* utf8) { return text::PathFromText(W(utf8)); }

// "кот" in each code page, each in a file whose name Windows-1251 cannot carry.
struct NamedFile {
  std::string name, bytes;
};

std::vector<NamedFile> Files() {
  return {
      {kE + P("_кот.txt"), "a \xEA\xEE\xF2 b"},
      {kKa + P("аза") + "\xD2\x9B.txt", "a \xAA\xAE\xE2 b"},  // Қазақ.txt
      {kYi + "_koi.txt", "a \xCB\xCF\xD4 b"},
      {kCjk + "_iso.txt", "a \xDA\xDE\xE2 b"},
      {kEmoji + "_uni.txt", std::string("a\0 \0\x3A\x04\x3E\x04\x42\x04", 10)},
  };
}

// The shell for the file commands: copies through the program's own shell
// calls, deletion without the shell's question (the user's "Yes").
class QuietShell : public win::ShellActions {
 public:
  QuietShell() { win::SetShellActions(this); }
  ~QuietShell() override { win::SetShellActions(nullptr); }
  bool Execute(HWND, const std::string&, const std::string&, const std::string&) override { return true; }
  bool StartCommandLine(const std::string&) override { return true; }
  bool CopyFiles(HWND owner, const std::vector<std::string>& sources, const std::string& folder) override {
    return win::SystemShell().CopyFiles(owner, sources, folder);
  }
  bool DeleteToRecycleBin(HWND owner, const std::string& path) override {
    return RecycleWithoutAsking(owner, path);
  }
  std::string SendToFolder() override { return {}; }
};

class UnicodeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (text::PathFitsText(kEmoji)) GTEST_SKIP() << "paths are Windows-1251 text in this build";
    folder_ = scratch_.Path() + P("Папка_") + kE + "_" + kKa + "_" + kYi + "_" + kCjk + "_" + kEmoji + "\\";
    ASSERT_TRUE(os::MakeDirs(folder_));
    for (const NamedFile& f : Files()) ASSERT_TRUE(os::WriteWholeFile(folder_ + f.name, f.bytes)) << f.name;
    // Five folders of 55 letters below it: the file's path passes 260 characters.
    long_folder_ = folder_;
    for (int i = 0; i < 5; ++i) long_folder_ += std::string(54, 'd') + std::to_string(i) + "\\";
    ASSERT_TRUE(os::MakeDirs(long_folder_));
    ASSERT_GT(os::PathToWide(long_folder_ + kEmoji + "_long.txt").size(), 260u);
    ASSERT_TRUE(os::WriteWholeFile(long_folder_ + kEmoji + "_long.txt", "far \xEA\xEE\xF2"));
  }

  // Searches the tree for "кот" in every code page.
  void Search(TLorvexF1& form) {
    form.FolderSettings.Folders = {{true, folder_.substr(0, folder_.size() - 1)}};
    form.FolderSettings.SubDir = true;
    for (win::MenuCommand* item : {form.cOEM, form.cKOI, form.cISO, form.cUNI})
      if (!item->Checked()) item->Click();
    form.FndStr.SetText(W("кот"));
    ::SendMessageW(form.FndStr.EditHandle(), WM_KEYDOWN, VK_RETURN, 0);
  }

  int RowOf(TLorvexF1& form, const std::string& name) {
    auto rows = ReadRows(form.ListView.Handle());
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i][0] == name) return static_cast<int>(i);
    return -1;
  }

  ScratchFolder scratch_{"unicode"};
  HookedDialogs boxes_;
  std::string folder_, long_folder_;
};

TEST_F(UnicodeNames, TheSearchFindsEveryNameAndTheRowsAndViewerShowThemExactly) {
  TLorvexF1 form(IniPath(scratch_));
  form.Show();
  Search(form);

  auto rows = ReadRows(form.ListView.Handle());
  std::string found;
  for (const auto& r : rows) found += r[3] + r[0] + "\n";
  ASSERT_EQ(rows.size(), Files().size() + 1) << found << WindowText(form.Memo1.Handle());
  std::vector<std::pair<std::string, std::string>> expected;
  for (const NamedFile& f : Files()) expected.emplace_back(f.name, folder_);
  expected.emplace_back(kEmoji + "_long.txt", long_folder_);
  for (const auto& [name, folder] : expected) {
    const int row = RowOf(form, name);
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(rows[static_cast<std::size_t>(row)][3], folder) << name;
    // Shown: the path label names the file, the viewer has its text.
    form.ListView.SetSelected(row);
    form.ListBoxClick();
    EXPECT_EQ(PathWindowText(form.Label1.Handle()), folder + name);
    EXPECT_NE(WindowText(form.Memo1.Handle()).find(W("кот")), std::string::npos) << name;
  }
  // The caption names the searched folder exactly.
  form.UpdateCaption();
  EXPECT_EQ(PathWindowText(form.Handle()).rfind(folder_.substr(0, folder_.size() - 1), 0), 0u);
  EXPECT_FALSE(form.mError->Visible());
}

TEST_F(UnicodeNames, RenameCopyAndDeleteActOnTheNamedFiles) {
  QuietShell shell;
  TLorvexF1 form(IniPath(scratch_));
  form.Show();
  Search(form);
  const std::string emoji = kEmoji + "_uni.txt", renamed = kCjk + kEmoji + P("_итог.txt");

  // Rename: the dialog shows the name whole and takes the new one whole.
  std::string shown;
  win::DialogForm::SetModalHook([&](win::DialogForm& d) {
    auto& r = static_cast<dialogs::TLorvexRename&>(d);
    shown = r.Edit1.PathText();
    r.Edit1.SetPathText(renamed);
    r.Button1.Click();
  });
  ASSERT_GE(RowOf(form, emoji), 0);
  form.ListView.SetSelected(RowOf(form, emoji));
  form.mRenamClick();
  win::DialogForm::SetModalHook(nullptr);
  EXPECT_EQ(shown, emoji);
  EXPECT_FALSE(os::PathExists(folder_ + emoji));
  EXPECT_TRUE(os::PathExists(folder_ + renamed));
  ASSERT_GE(RowOf(form, renamed), 0);

  // Copy one: the save dialog proposes the name, the copy lands under the
  // name given.
  form.ListView.SetSelected(RowOf(form, renamed));
  boxes_.file_answer = folder_ + kKa + "_copy.txt";
  form.mCopyF1Click();
  ASSERT_EQ(boxes_.dialog_names.size(), 1u);
  EXPECT_EQ(boxes_.dialog_names[0], renamed);
  std::string copied;
  ASSERT_TRUE(os::ReadWholeFile(folder_ + kKa + "_copy.txt", copied));
  EXPECT_EQ(copied, Files()[4].bytes);

  // Copy all into a folder named with the same letters.
  const std::string all = scratch_.Path() + kEmoji + P("_все") + "\\";
  ASSERT_TRUE(os::MakeDirs(all));
  win::SetFolderBrowserHook([&](const std::string&, const std::string&) { return all; });
  form.mCopyAFClick();
  win::SetFolderBrowserHook(nullptr);
  for (const NamedFile& f : Files()) {
    if (f.name == emoji) continue;
    EXPECT_TRUE(os::PathExists(all + f.name)) << f.name;
  }
  EXPECT_TRUE(os::PathExists(all + renamed));

  // Delete: the file and its row go.
  const int rows = form.Results.Count();
  form.ListView.SetSelected(RowOf(form, renamed));
  form.mDelClick();
  EXPECT_FALSE(os::PathExists(folder_ + renamed));
  EXPECT_EQ(form.Results.Count(), rows - 1);
  EXPECT_LT(RowOf(form, renamed), 0);
  EXPECT_TRUE(boxes_.messages.empty());
}

TEST_F(UnicodeNames, AListFileKeepsTheNames) {
  TLorvexF1 form(IniPath(scratch_));
  form.Show();
  Search(form);
  const auto before = ReadRows(form.ListView.Handle());
  const std::string list = folder_ + kEmoji + ".lst";
  boxes_.file_answer = list;
  form.N12Click();
  std::string bytes;
  ASSERT_TRUE(os::ReadWholeFile(list, bytes));
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");  // UTF-8: the names need it
  EXPECT_NE(bytes.find(folder_ + kEmoji + "_uni.txt"), std::string::npos);

  TLorvexF1 other(IniPath(scratch_));
  other.Show();
  other.N13Click();
  auto after = ReadRows(other.ListView.Handle());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i][0], before[i][0]);
    EXPECT_EQ(after[i][3], before[i][3]);
  }
  EXPECT_EQ(other.FndStr.Text(), W("кот"));
}

}  // namespace

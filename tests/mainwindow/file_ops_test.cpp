// The result list's file commands on their data: the row menu's rules, the
// archive chain and its re-extraction through nested archives, Send To
// entries, the sources of "copy all", the rename decision.
#include <gtest/gtest.h>

#include "text/path_text.h"

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "../support/cp1251.h"
#include "../support/host_path.h"
#include "../support/temp_dir.h"
#include "../archive/archive_test_util.h"
#include "archive/arc_common.h"
#include "mainwindow/delete_dir.h"
#include "mainwindow/file_ops.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"

namespace mainwindow {
namespace {

const std::string kSep(1, os::kPathSeparator);

std::string Fixture(const std::string& name) {
  return std::string(LORVEX_TEST_DATA) + "/fileops/" + name;
}

// A copy of docs.zip in `dir`: rows name archives by their real folder.
std::string CopyDocs(const TempDir& dir) {
  std::string bytes;
  EXPECT_TRUE(os::ReadWholeFile(Fixture("docs.zip"), bytes));
  return dir.Write("docs.zip", bytes);
}

std::string Contents(const std::string& path) {
  std::string bytes;
  os::ReadWholeFile(path, bytes);
  return bytes;
}

TEST(RowMenu, EachCommandIsEnabledByItsRule) {
  ResultRow plain{"a.txt", "", "", "C:\\Data\\", "", "", -1, };
  ResultRow member{"docs.zip <\\inner\\c.txt>", "", "", "C:\\arc\\", "", "", -1};
  ResultRow recycled{"x.txt", "", "", "C:\\RECYCLED\\S-1\\", "", "", -1};
  ResultRow lower{"x.txt", "", "", "C:\\recycled\\", "", "", -1};
  RowMenuState s = RowMenuStateOf(&plain, 3, true);
  EXPECT_TRUE(s.Open && s.OpenFolder && s.Send && s.CopyOne && s.CopyAll && s.Rename && s.Delete &&
              s.Remove && s.Load && s.Save);
  EXPECT_FALSE(s.OpenArchive);
  s = RowMenuStateOf(&member, 3, true);
  EXPECT_TRUE(s.OpenArchive && s.Open && s.CopyOne);
  EXPECT_FALSE(s.Rename || s.Delete);
  EXPECT_FALSE(RowMenuStateOf(&recycled, 1, true).OpenFolder);
  EXPECT_TRUE(RowMenuStateOf(&lower, 1, true).OpenFolder);  // compared with case
  s = RowMenuStateOf(nullptr, 2, false);
  EXPECT_FALSE(s.Open || s.OpenArchive || s.OpenFolder || s.Send || s.CopyOne || s.Rename ||
               s.Delete || s.Remove || s.Load || s.Save);
  EXPECT_TRUE(s.CopyAll);
  s = RowMenuStateOf(nullptr, 0, true);
  EXPECT_TRUE(s.Load);
  EXPECT_FALSE(s.Save || s.CopyAll);
}

TEST(ArchiveChain, SplitsLevelsAndRefusesEntriesLeadingOutside) {
  const std::string s = kSep;
  EXPECT_EQ(SplitArchiveChain("C:" + s + "arc" + s + "docs.zip <" + s + "inner" + s + "b.zip" + s + s + "c.txt>"),
            (std::vector<std::string>{"C:" + s + "arc" + s + "docs.zip", "inner" + s + "b.zip", "c.txt"}));
  EXPECT_EQ(SplitArchiveChain("a.zip <" + s + "one.txt>"), (std::vector<std::string>{"a.zip", "one.txt"}));
  EXPECT_TRUE(SplitArchiveChain("plain.txt").empty());
  for (const std::string& bad : {"a.zip <" + s + ".." + s + ".." + s + "x.txt>",
                                 "a.zip <" + s + "in.zip" + s + s + s + "abs.txt>",
                                 "a.zip <" + s + "C:x.txt>", std::string("a.zip <>")})
    EXPECT_TRUE(SplitArchiveChain(bad).empty()) << bad;
}

TEST(FileFromArh, ExtractsThroughNestedArchivesIntoTildeFolders) {
  TempDir arc, temp;
  const std::string docs = CopyDocs(arc);
  const std::string tmp = os::WithTrailingSeparator(host_path::ToNarrow(temp.Path()));
  // '<temp>/docs.zip~' already exists: the next free name is used.
  std::filesystem::create_directories(temp.Path() / "docs.zip~");
  ViewExtraction v = FileFromArh(docs + " <" + kSep + "inner" + kSep + "b.zip" + kSep + kSep + "c.txt>", tmp);
  const std::string top = tmp + "docs.zip~~";
  EXPECT_EQ(v.ViewTempDir, top);
  EXPECT_EQ(v.ViewExtractPath, top + kSep + "inner" + kSep + "b.zip~" + kSep + "c.txt");
  EXPECT_EQ(Contents(v.ViewExtractPath), "nested member text\n");
  // A member in a folder of the nested archive.
  ViewExtraction d = FileFromArh(docs + " <" + kSep + "inner" + kSep + "b.zip" + kSep + kSep + "deeper" + kSep + "d.txt>", tmp);
  EXPECT_EQ(Contents(d.ViewExtractPath), "deeper member text\n");
  EXPECT_EQ(d.ViewTempDir, tmp + "docs.zip~~~");
  // One level.
  ViewExtraction t = FileFromArh(docs + " <" + kSep + "top.txt>", tmp);
  EXPECT_EQ(Contents(t.ViewExtractPath), "top level text\n");
}

// The search's unpack cap holds for every extraction of a row's file: a
// member that unpacks to more (directly, or through a nested archive whose
// levels together write more) is given up, and nothing stays behind.
TEST(FileFromArh, StopsAtTheUnpackCap) {
  TempDir arc, temp;
  const std::string tmp = os::WithTrailingSeparator(host_path::ToNarrow(temp.Path()));
  auto deflated = [](const std::string& name, const std::string& data) {
    archive_test::ZipItem item{name, data};
    item.method = 8;
    return item;
  };
  const std::string zeros(3 << 20, '\0');
  const std::string inner = archive_test::BuildZip({deflated("big.bin", zeros), deflated("small.txt", "small\n")});
  const std::string bomb = arc.Write("bomb.zip", archive_test::BuildZip({deflated("big.bin", zeros),
                                                                         deflated("small.txt", "small\n"),
                                                                         deflated("in.zip", inner)}));
  constexpr std::int64_t kMiB = 1 << 20;
  struct Case {
    const char* what;
    std::string member;
    std::int64_t cap;
    bool over;
  } cases[] = {
      {"a member past the cap", kSep + "big.bin", 1 * kMiB, true},
      {"the same under a larger cap", kSep + "big.bin", 4 * kMiB, false},
      {"a small member", kSep + "small.txt", 1 * kMiB, false},
      {"a nested member whose chain is past the cap", kSep + "in.zip" + kSep + kSep + "big.bin", 2 * kMiB, true},
      {"a nested small member", kSep + "in.zip" + kSep + kSep + "small.txt", 1 * kMiB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewExtraction v = FileFromArh(bomb + " <" + c.member + ">", tmp, c.cap);
    EXPECT_EQ(v.OverCap, c.over);
    EXPECT_EQ(v.ViewExtractPath.empty(), c.over);
    if (c.over) {
      EXPECT_FALSE(os::PathExists(v.ViewTempDir)) << v.ViewTempDir;
    }
    if (!v.ViewTempDir.empty()) DeleteDir(v.ViewTempDir, tmp);
  }
  // The default cap is the search's.
  EXPECT_EQ(kViewUnpackCapBytes, engine::SearchRequest::kDefaultUnpackCapMb * kMiB);
}

#ifndef _WIN32
// The top "~" folder in the shared temporary folder is made before anything
// is written: a link planted at its name meanwhile (here as the entry
// begins) takes nothing anywhere.
TEST(FileFromArh, ALinkPlantedAtTheTopFolderIsNeverWrittenThrough) {
  TempDir arc, temp, elsewhere;
  const std::string docs = CopyDocs(arc);
  const std::string tmp = os::WithTrailingSeparator(host_path::ToNarrow(temp.Path()));
  const std::string top = tmp + "docs.zip~";
  int planted = 0;
  archive::SetMessagePump([&] {
    if (!os::PathExists(top) && ::symlink(host_path::ToNarrow(elsewhere.Path()).c_str(), top.c_str()) == 0)
      ++planted;
  });
  const ViewExtraction v = FileFromArh(docs + " <" + kSep + "top.txt>", tmp);
  archive::SetMessagePump(nullptr);
  EXPECT_EQ(planted, 0);
  EXPECT_EQ(v.ViewTempDir, top);
  EXPECT_EQ(Contents(v.ViewExtractPath), "top level text\n");
  EXPECT_FALSE(os::PathExists(elsewhere.Join("top.txt")));
  if (os::IsLink(top)) ::unlink(top.c_str());
}
#endif

TEST(FileFromArh, LeavesNothingBehindWhenTheFileDoesNotComeOut) {
  TempDir arc, temp;
  const std::string docs = CopyDocs(arc);
  const std::string tmp = os::WithTrailingSeparator(host_path::ToNarrow(temp.Path()));
  // A member that is not there: the "~" folder made for it goes again.
  ViewExtraction v = FileFromArh(docs + " <" + kSep + "missing.txt>", tmp);
  EXPECT_TRUE(v.ViewExtractPath.empty());
  EXPECT_FALSE(os::PathExists(tmp + "docs.zip~"));
  // The archive is gone.
  v = FileFromArh(arc.Join("gone.zip") + " <" + kSep + "top.txt>", tmp);
  EXPECT_TRUE(v.ViewExtractPath.empty());
  EXPECT_TRUE(v.ViewTempDir.empty());
  // Not an archive: no extractor, nothing made.
  const std::string text = arc.Write("notes.txt", "just text, no archive\n");
  v = FileFromArh(text + " <" + kSep + "top.txt>", tmp);
  EXPECT_TRUE(v.ViewExtractPath.empty());
  EXPECT_FALSE(os::PathExists(tmp + "notes.txt~"));
  // A plain row.
  v = FileFromArh(text, tmp);
  EXPECT_TRUE(v.ViewExtractPath.empty() && v.ViewTempDir.empty());
  // Nothing outside the scratch temporary folder was written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(arc.Path()), {}), 2);
}

TEST(SendTo, ShortcutsBecomeEntriesWithoutTheirExtension) {
  EXPECT_EQ(SendToCaptions({"Notepad.lnk", "desktop.ini", "Mail.LNK", ".lnk", "x.lnk.txt", "lnk"}),
            (std::vector<std::string>{"Notepad", "Mail", ""}));
  TempDir dir;
  dir.Write("Notepad.lnk", "not really a shortcut");
  dir.Write("Блокнот.lnk", "");
  std::filesystem::create_directories(dir.Path() / "folder.lnk");
  std::vector<std::string> names = SendToFolderNames(host_path::ToNarrow(dir.Path()));
  std::vector<std::string> captions = SendToCaptions(names);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"Notepad", "Блокнот"}));
  EXPECT_TRUE(SendToFolderNames(dir.Join("missing")).empty());
  EXPECT_TRUE(SendToFolderNames("").empty());
}

TEST(CopyAll, ArchiveRowsGiveTheirArchiveOncePerRow) {
  std::vector<ResultRow> rows = {{"a.txt", "", "", "C:\\D\\", "", "", -1},
                                 {"z.zip <\\x.txt>", "", "", "C:\\A\\", "", "", -1},
                                 {"z.zip <\\y.txt>", "", "", "C:\\A\\", "", "", -1}};
  EXPECT_EQ(CopyAllSources(rows), (std::vector<std::string>{"C:\\D\\a.txt", "C:\\A\\z.zip", "C:\\A\\z.zip"}));
  // Explorer by its full path, never a program of that name found elsewhere.
  EXPECT_EQ(ExplorerSelectCommand("C:\\WINDOWS", "C:\\D\\a.txt"),
            "\"C:\\WINDOWS\\explorer.exe\" /select, \"C:\\D\\a.txt\"");
  EXPECT_EQ(ExplorerSelectCommand("C:\\Мои окна\\", "C:\\D\\a b.txt"),
            "\"C:\\Мои окна\\explorer.exe\" /select, \"C:\\D\\a b.txt\"");
}

// The questions name a file: in path form, so a name Windows-1251 lacks keeps its letters.
TEST(FileOps, QuestionsKeepEveryLetterOfTheName) {
  const std::string name = text::PathFromText(W("Отчёт_")) + "\xE4\xB8\xAD\xF0\x9F\x98\x80.txt";
  if (text::PathFitsText(name)) GTEST_SKIP() << "paths are Windows-1251 text in this build";
  // One encoding for the whole text: the words are lifted into path form with the name.
  EXPECT_EQ(TargetExistsMessage(name), text::PathFromText(W("Файл \"")) + name + text::PathFromText(W("\" существует.")));
  EXPECT_EQ(ReplaceQuestion(name),
            text::PathFromText(W("Файл \"")) + name + text::PathFromText(W("\" существует. Заменить ?")));
}

TEST(Rename, DecidesByNameAndTarget) {
  auto taken = [](const std::string& path) { return path == "C:\\D\\b.txt"; };
  const struct {
    const char* name;
    RenamePlan::Kind kind;
  } cases[] = {{"", RenamePlan::kNothing},        {"a.txt", RenamePlan::kNothing},
               {"A.txt", RenamePlan::kRename},    {"b.txt", RenamePlan::kTargetExists},
               {"..\\a.txt", RenamePlan::kNothing}, {"sub/a.txt", RenamePlan::kNothing},
               {"C:a.txt", RenamePlan::kNothing}, {"a?.txt", RenamePlan::kNothing},
               {"..", RenamePlan::kNothing},      {"c.txt", RenamePlan::kRename}};
  for (const auto& c : cases) {
    RenamePlan plan = PlanRename("C:\\D\\", "a.txt", c.name, taken);
    EXPECT_EQ(plan.What, c.kind) << c.name;
    if (c.kind != RenamePlan::kNothing) {
      EXPECT_EQ(plan.NewPath, std::string("C:\\D\\") + c.name);
    }
  }
  EXPECT_EQ(PlanRename("C:\\D\\", "a.txt", W("отчёт.txt"), taken).What, RenamePlan::kRename);
  EXPECT_EQ(text::PathToText(TargetExistsMessage("C:\\b.txt")), W("Файл \"C:\\b.txt\" существует."));
  EXPECT_EQ(text::PathToText(ReplaceQuestion("C:\\b.txt")), W("Файл \"C:\\b.txt\" существует. Заменить ?"));
}

}  // namespace
}  // namespace mainwindow

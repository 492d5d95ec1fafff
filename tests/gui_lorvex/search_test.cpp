// A search driven from the query box to the result rows: the notes of every
// code page, the counters and end message, sorting, removing rows, Stop,
// the error list.
#include <gtest/gtest.h>

#include <algorithm>

#include "lorvex_harness.h"
#include "os/win32_long_path.h"
#include "text/path_text.h"
#include "win/screen.h"

namespace {

using namespace lorvex_test;
using mainwindow::TLorvexF1;

// "кот" in each code page, in files named after it.
struct CodePageFile {
  const char* name;
  std::string bytes;
  const char* note;
};

std::vector<CodePageFile> CatFiles() {
  return {
      {"win.txt", "a \xEA\xEE\xF2 b", "Windows-1251"},
      {"dos.txt", "a \xAA\xAE\xE2 b", "OEM 866"},
      {"koi.txt", "a \xCB\xCF\xD4 b", "KOI8-R"},
      {"iso.txt", "a \xDA\xDE\xE2 b", "ISO 8859-5"},
      {"uni.txt", std::string("a\0 \0\x3A\x04\x3E\x04\x42\x04", 10), "Unicode"},
      {"none.txt", "nothing to see", nullptr},
  };
}

void TickEveryCodePage(TLorvexF1& form) {
  for (win::MenuCommand* item : {form.cOEM, form.cKOI, form.cISO, form.cUNI})
    if (!item->Checked()) item->Click();
}

// Types the query and presses Enter in the box.
void SearchFromTheBox(TLorvexF1& form, const std::string& query) {
  form.FndStr.SetText(query);
  ::SendMessageA(form.FndStr.EditHandle(), WM_KEYDOWN, VK_RETURN, 0);
}

TEST(LorvexSearch, EnterInTheQueryBoxFindsEveryCodePage) {
  ScratchFolder scratch("search");
  std::string folder = scratch.MakeFolder(P("Документы"));
  for (const CodePageFile& f : CatFiles()) scratch.WriteFile(P("Документы\\") + f.name, f.bytes);
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, folder.substr(0, folder.size() - 1)}};
  TickEveryCodePage(form);
  SearchFromTheBox(form, W("кот"));

  auto rows = ReadRows(form.ListView.Handle());
  ASSERT_EQ(rows.size(), 5u);
  for (const CodePageFile& f : CatFiles()) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == f.name; });
    if (!f.note) {
      EXPECT_EQ(it, rows.end());
      continue;
    }
    ASSERT_NE(it, rows.end()) << f.name;
    EXPECT_EQ((*it)[4], f.note) << f.name;
    EXPECT_EQ((*it)[3], folder);
    EXPECT_EQ((*it)[1].substr((*it)[1].size() - 3), " KB");
  }
  EXPECT_EQ(StatusText(form, 0), "5");
  EXPECT_EQ(StatusText(form, 5), "6");
  EXPECT_EQ(StatusText(form, 6), "6");
  EXPECT_EQ(StatusText(form, 8).rfind(W("Поиск завершен. ("), 0), 0u);
  // The query went into the history; the first row is selected and shown.
  EXPECT_EQ(form.FndStr.Items(), std::vector<std::string>{W("кот")});
  EXPECT_EQ(form.ListView.Selected(), 0);
  EXPECT_EQ(PathWindowText(form.Label1.Handle()), folder + rows[0][0]);
  EXPECT_FALSE(form.mError->Visible());
  EXPECT_TRUE(form.bFind.Enabled());
  EXPECT_FALSE(form.bStop.Enabled());

  // An empty query changes nothing.
  SearchFromTheBox(form, "+,-");
  EXPECT_EQ(ReadRows(form.ListView.Handle()).size(), 5u);
}

// A query with a letter Windows-1251 lacks, typed into the box: found in
// UTF-8 and UTF-16 (never as '?' in the single-byte pages), kept whole in the
// history and, through the settings file, in the next session.
TEST(LorvexSearch, UnicodeQueryFindsUtf8AndKeepsItsLetters) {
  ScratchFolder scratch("utf8");
  std::string folder = scratch.MakeFolder(P("Тексты"));
  scratch.WriteFile(P("Тексты\\kz.txt"), "\xD2\x9A\xD0\x90\xD0\x97\xD0\x90\xD2\x9A \xD1\x82\xD1\x96\xD0\xBB\xD1\x96");
  scratch.WriteFile(P("Тексты\\uni.txt"), std::string("\x9B\x04\x30\x04\x37\x04\x30\x04\x9B\x04", 10));
  scratch.WriteFile(P("Тексты\\ru.txt"), "\xEA\xE0\xE7\xE0\xEA ? ?\xE0\xE7\xE0?");
  scratch.WriteFile(P("Тексты\\ru8.txt"), "\xD0\xBA\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xBA");
  const std::string ini = IniPath(scratch);
  const std::string query = "\xD2\x9B\xD0\xB0\xD0\xB7\xD0\xB0\xD2\x9B";  // қазақ
  {
    TLorvexF1 form(ini);
    form.Show();
    form.FolderSettings.Folders = {{true, folder.substr(0, folder.size() - 1)}};
    if (!form.cUNI->Checked()) form.cUNI->Click();
    ASSERT_TRUE(form.cUTF8->Checked());  // on by default
    form.FndStr.SetUtf8Text(query);
    ::SendMessageW(form.FndStr.EditHandle(), WM_KEYDOWN, VK_RETURN, 0);
    auto rows = ReadRows(form.ListView.Handle());
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& r : rows) found.emplace_back(r[0], r[4]);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"kz.txt", "UTF-8"}, {"uni.txt", "Unicode"}}));
    EXPECT_EQ(form.FndStr.Utf8Items(), std::vector<std::string>{query});
    form.Close();
  }
  // Windows-1251 cannot carry the query: the file is UTF-8 behind its mark.
  EXPECT_EQ(ReadFile(ini).substr(0, 3), "\xEF\xBB\xBF");
  TLorvexF1 again(ini);
  EXPECT_EQ(again.FndStr.Utf8Text(), query);
  EXPECT_EQ(again.FndStr.Utf8Items(), std::vector<std::string>{query});
  EXPECT_TRUE(again.cUTF8->Checked());
}

TEST(LorvexSearch, SortByEveryColumnBothWaysAndRemoveRows) {
  ScratchFolder scratch("sort");
  std::string folder = scratch.MakeFolder("d");
  scratch.WriteFile("d\\b.txt", std::string(3000, 'x') + "needle");
  scratch.WriteFile("d\\a.txt", std::string(100, 'x') + "needle");
  scratch.WriteFile("d\\C.txt", std::string(2000, 'x') + "needle");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, folder}};
  SearchFromTheBox(form, "needle");
  ASSERT_EQ(form.Results.Count(), 3);
  auto names = [&form] {
    std::vector<std::string> out;
    for (const auto& r : ReadRows(form.ListView.Handle())) out.push_back(r[0]);
    return out;
  };
  form.ListViewColumnClick(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "C.txt"}));
  form.ListViewColumnClick(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"C.txt", "b.txt", "a.txt"}));
  form.ListViewColumnClick(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "C.txt", "b.txt"}));
  form.ListViewColumnClick(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "C.txt", "a.txt"}));
  for (int column : {2, 3, 4}) {  // equal folders and notes: every row stays
    form.ListViewColumnClick(column);
    form.ListViewColumnClick(column);
    EXPECT_EQ(names().size(), 3u);
  }
  // The selection follows its row through a sort.
  form.ListViewColumnClick(0);
  form.ListView.SetSelected(2);  // C.txt
  form.ListViewColumnClick(0);   // descending: C.txt first
  EXPECT_EQ(form.ListView.Selected(), 0);

  form.mDelSpClick();
  EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "a.txt"}));
  EXPECT_EQ(StatusText(form, 0), "2");
  form.mDelSpClick();  // nothing selected: nothing removed
  EXPECT_EQ(names().size(), 2u);
}

TEST(LorvexSearch, StopEndsTheRunEarly) {
  ScratchFolder scratch("stop");
  std::string folder = scratch.MakeFolder("many");
  for (int i = 0; i < 200; ++i) scratch.WriteFile("many\\f" + std::to_string(i) + ".txt", "needle");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, folder}};
  // The click arrives while the walk pumps messages, as the user's would.
  ::PostMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(form.Stop1->Id(), 0), 0);
  SearchFromTheBox(form, "needle");
  EXPECT_EQ(StatusText(form, 8).rfind(W("Поиск остановлен. ("), 0), 0u);
  EXPECT_LT(form.Results.Count(), 200);
  EXPECT_TRUE(form.bFind.Enabled());
  EXPECT_FALSE(form.bStop.Down());
}

// A form whose message pump, the first time it runs while the file named
// `long_name` is the current one, posts a click to the Stop button: the click
// arrives as a user's would, through the button's own message.
class StopDuringFileForm : public TLorvexF1 {
 public:
  using TLorvexF1::TLorvexF1;
  std::string long_name;
  bool posted = false;
  void PumpMessages() override {
    const std::string& current = Engine.CurrentFile;
    if (!posted && current.size() > long_name.size() &&
        current.compare(current.size() - long_name.size(), long_name.size(), long_name) == 0) {
      posted = true;
      ::PostMessageW(bStop.Handle(), BM_CLICK, 0, 0);
    }
    TLorvexF1::PumpMessages();
  }
};

// A file of `size` bytes whose last bytes are `tail`, zeros before them
// (sparse where the file system allows).
void MakeLongFile(const std::string& path, std::int64_t size, const std::string& tail) {
  HANDLE h = ::CreateFileW(os::PathToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at;
  at.QuadPart = size - static_cast<std::int64_t>(tail.size());
  DWORD written = 0;
  const bool ok = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
                  ::WriteFile(h, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
  ::CloseHandle(h);
  ASSERT_TRUE(ok && written == tail.size());
}

TEST(LorvexSearch, StopEndsTheRunInsideALongFile) {
  ScratchFolder scratch("stoplong");
  const std::string folder = scratch.MakeFolder("long");
  MakeLongFile(folder + "long.txt", std::int64_t{4} << 30, "needle");  // 4 GiB, the needle at its end
  StopDuringFileForm form(IniPath(scratch));
  form.long_name = "\\long.txt";
  form.Show();
  form.FolderSettings.Folders = {{true, folder}};
  form.FolderSettings.MaxSize = false;  // the first start's limit would pass the file by
  SearchFromTheBox(form, "needle");
  EXPECT_TRUE(form.posted);
  EXPECT_EQ(StatusText(form, 8).rfind(W("Поиск остановлен. ("), 0), 0u);
  EXPECT_EQ(form.Engine.FilesExamined, 1);  // the scan had begun
  EXPECT_EQ(form.Results.Count(), 0);       // and never reached the needle
  EXPECT_TRUE(form.Engine.ErrorList.empty());
  EXPECT_TRUE(form.bFind.Enabled());
  EXPECT_FALSE(form.bStop.Down());
}

// Watches the screen cursor while the search pumps messages: the cursor at
// the first pump (the search's) and the one once the viewer shows a row.
class CursorWatchForm : public TLorvexF1 {
 public:
  using TLorvexF1::TLorvexF1;
  void* search_cursor = nullptr;
  void* after_show = nullptr;
  void PumpMessages() override {
    if (!search_cursor) search_cursor = win::Screen::CustomCursor();
    if (!after_show && !Viewer.ShownPath().empty()) after_show = win::Screen::CustomCursor();
    TLorvexF1::PumpMessages();
  }
};

// The first hit is shown while the run goes on: the loading cursor goes and
// the search's cursor comes back; at the end the default one.
TEST(LorvexSearch, TheSearchCursorComesBackAfterTheFirstHitIsShown) {
  ScratchFolder scratch("cursor");
  const std::string folder = scratch.MakeFolder("many");
  for (int i = 0; i < 30; ++i) scratch.WriteFile("many\\f" + std::to_string(i) + ".txt", "needle");
  CursorWatchForm form(IniPath(scratch));
  form.Show();
  form.FolderSettings.Folders = {{true, folder}};
  SearchFromTheBox(form, "needle");
  ASSERT_EQ(form.Results.Count(), 30);
  ASSERT_NE(form.search_cursor, nullptr);
  ASSERT_NE(form.after_show, nullptr);
  EXPECT_EQ(form.after_show, form.search_cursor);
  EXPECT_EQ(win::Screen::GetCursor(), win::Cursor::Default);
}

TEST(LorvexSearch, MissingFolderGoesToTheErrorList) {
  ScratchFolder scratch("errors");
  TLorvexF1 form(IniPath(scratch));
  form.Show();
  const std::string missing = scratch.Path() + "gone";
  form.FolderSettings.Folders = {{true, missing}};
  SearchFromTheBox(form, "x");
  EXPECT_EQ(StatusText(form, 8).rfind(W("Поиск завершен. ("), 0), 0u);
  EXPECT_TRUE(form.mError->Visible());
  form.mError->Click();
  EXPECT_EQ(WindowText(form.Memo1.Handle()), W("Катагог не найден:") + "\r\n" + text::PathToText(missing) + "\r\n\r\n");
}

}  // namespace

// The descent into archives held in memory against the descent through
// folders below the temporary folder: the same rows, counters and error
// records on the same trees; and a search in memory leaves the temporary
// folder untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#ifdef _WIN32
#include <windows.h>

#include "os/win32_long_path.h"
#else
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "archive/byte_io.h"
#include "engine/messages.h"
#include "os/date_time.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/host_path.h"
#include "tests/walker/walker_support.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(host_path::FromNarrow(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A ustar archive of (name, data) files.
std::string BuildTar(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string out;
  for (const auto& [name, data] : files) {
    std::string h(512, '\0');
    std::copy(name.begin(), name.end(), h.begin());
    auto octal = [&](std::size_t at, std::size_t width, unsigned long long v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%0*llo", static_cast<int>(width - 1), v);
      std::copy(buf, buf + width - 1, h.begin() + static_cast<std::ptrdiff_t>(at));
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, data.size());
    octal(136, 12, 1600000000);  // 2020-09-13
    h[156] = '0';
    std::copy_n("ustar\0" "00", 8, h.begin() + 257);
    std::fill(h.begin() + 148, h.begin() + 156, ' ');
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    octal(148, 7, sum);
    out += h + data + std::string((512 - data.size() % 512) % 512, '\0');
  }
  return out + std::string(1024, '\0');
}

using archive_test::Gzip;

archive_test::ZipItem Deflated(const std::string& name, const std::string& data, std::uint32_t stamp = 0x54E84A26) {
  archive_test::ZipItem item{name, data};
  item.method = 8;
  item.dos_stamp = stamp;
  return item;
}

// ZIP in TGZ in ZIP, a damaged member, an RTF member, names out of order
// and a name given twice.
std::string NestedZip() {
  const std::string inner = archive_test::BuildZip({
      Deflated("deep/needle.txt", "a needle in the deep\n"),
      Deflated("Zeta.txt", "the last needle\n", 0x3C210000),  // 2010-01-01
      Deflated("alpha.txt", "the first needle\n", 0x2A210000),  // 2001-01-01
      Deflated("doc.rtf", "{\\rtf1\\ansi a n\\'65edle {\\b here}}\n"),
  });
  archive_test::ZipItem damaged = Deflated("bad.txt", "a needle whose CRC is wrong\n");
  damaged.bad_crc = true;
  return archive_test::BuildZip({
      Deflated("a/mid.tgz", Gzip(BuildTar({{"in/inner.zip", inner}, {"in/plain.txt", "tar needle\n"}}))),
      Deflated("dup.txt", "first copy, no hit\n"),
      Deflated("dup.txt", "second copy with the needle\n"),
      damaged,
      Deflated("empty.txt", ""),
      Deflated("RECYCLED/hidden.txt", "a recycled needle\n"),
  });
}

// Fixtures of every reader of ours, each on its own and again inside one
// ZIP, under `tree`.
void PutSamples(const walker_test::ScratchTree& tree) {
  std::vector<archive_test::ZipItem> wrapped;
  auto add = [&](const std::string& folder, const std::string& from, bool shared) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host_path::FromNarrow(from), ec)) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.find(".list") != std::string::npos || name.find(".txt") != std::string::npos ||
          name.find(".sh") != std::string::npos || name.find(".py") != std::string::npos)
        continue;
      const std::string bytes = ReadBytes(e.path().string());
      tree.Write((shared ? "shared/" : "own/") + folder + "/" + name, bytes);
      // A self-extractor in an archive is unpacked elsewhere (its own test).
      if (name.find(".exe") == std::string::npos) wrapped.push_back(Deflated(folder + "/" + name, bytes));
    }
  };
  const std::string own = LORVEX_TEST_DATA;
  for (const char* f : {"arc", "arj", "lha", "zip", "tar", "gzip", "compress", "descent"})
    add(f, own + "/" + f, false);
  const std::string shared = archive_test::SharedFixture("");
  if (!shared.empty())
    for (const char* f : {"arc", "arj", "lha", "zoo", "compress"}) add(f, shared + f, true);
  tree.Write("wrapped.zip", archive_test::BuildZip(wrapped));
  tree.Write("nest.zip", NestedZip());
}

struct Outcome {
  Names rows;  // every field of a row, sorted
  std::int64_t found = 0, seen = 0, examined = 0, extracted = 0;
  std::vector<std::pair<std::string, std::string>> errors;
};

Outcome Search(engine::SearchEngine& engine, walker_test::RecordingHost& host, bool in_memory) {
  engine.MembersInMemory = in_memory;
  EXPECT_TRUE(engine.bFindClick());
  Outcome o;
  for (const auto& r : host.rows)
    o.rows.push_back(r.Caption + " | " + r.FolderText + " | " + r.IconPath + " | " + r.FullPath + " | " + r.SizeText +
                     " | " + r.DateText + " | " + r.NoteText);
  std::sort(o.rows.begin(), o.rows.end());
  o.found = engine.FilesFound;
  o.seen = engine.FilesSeen;
  o.examined = engine.FilesExamined;
  o.extracted = engine.FilesExtracted;
  o.errors = walker_test::ErrorRecords(engine);
  return o;
}

// The rows of `a` that `b` lacks.
Names Missing(const Names& a, const Names& b) {
  Names out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

void ExpectSame(const Outcome& memory, const Outcome& folder) {
  EXPECT_EQ(Missing(memory.rows, folder.rows), Names{}) << "rows only the memory path gives";
  EXPECT_EQ(Missing(folder.rows, memory.rows), Names{}) << "rows only the folder path gives";
  EXPECT_EQ(memory.rows, folder.rows);
  EXPECT_EQ(memory.found, folder.found);
  EXPECT_EQ(memory.seen, folder.seen);
  EXPECT_EQ(memory.examined, folder.examined);
  EXPECT_EQ(memory.extracted, folder.extracted);
  EXPECT_EQ(memory.errors, folder.errors);
}

// Points the temporary folder at `folder` for as long as it lives.
class TempFolderAt {
 public:
  explicit TempFolderAt(const std::string& folder) {
#ifdef _WIN32
    for (const wchar_t* v : {L"TMP", L"TEMP"}) {
      wchar_t buf[1024];
      const DWORD n = ::GetEnvironmentVariableW(v, buf, 1024);
      saved_.emplace_back(v, n > 0 && n < 1024 ? std::wstring(buf, n) : std::wstring());
      ::SetEnvironmentVariableW(v, os::PathToWide(folder).c_str());
    }
#else
    const char* old = std::getenv("TMPDIR");
    saved_.emplace_back("TMPDIR", old ? old : "");
    ::setenv("TMPDIR", folder.c_str(), 1);
#endif
  }
  ~TempFolderAt() {
    for (const auto& [name, value] : saved_) {
#ifdef _WIN32
      ::SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
#else
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
#endif
    }
  }
  TempFolderAt(const TempFolderAt&) = delete;
  TempFolderAt& operator=(const TempFolderAt&) = delete;

 private:
#ifdef _WIN32
  std::vector<std::pair<std::wstring, std::wstring>> saved_;
#else
  std::vector<std::pair<std::string, std::string>> saved_;
#endif
};

// Whether anything happens in a folder while it is watched: its entries,
// its modification time and (natively) every inotify event on it.
class FolderWatch {
 public:
  explicit FolderWatch(std::string folder) : folder_(std::move(folder)) {
    modified_ = fs::last_write_time(host_path::FromNarrow(folder_));
#ifndef _WIN32
    fd_ = ::inotify_init1(IN_NONBLOCK);
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder_.c_str(), IN_ALL_EVENTS);
#endif
  }
  ~FolderWatch() {
#ifndef _WIN32
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  // Events seen since the watch began (-1 where there is no inotify).
  int Events() const {
#ifdef _WIN32
    return -1;
#else
    if (fd_ < 0) return -1;
    int count = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) ++count;
    return count;
#endif
  }
  bool Modified() const { return fs::last_write_time(host_path::FromNarrow(folder_)) != modified_; }
  bool Empty() const { return fs::is_empty(host_path::FromNarrow(folder_)); }

 private:
  std::string folder_;
  fs::file_time_type modified_;
#ifndef _WIN32
  int fd_ = -1;
#endif
};

// Searches one way while `temp` is watched, and checks that the search used
// the temporary folder during its walk and left it empty. (A folder's time
// may not move within one clock tick, so use is seen by looking into the
// folder whenever the walk hands over its pump.)
Outcome SearchUsingTemp(engine::SearchEngine& engine, walker_test::RecordingHost& host, const std::string& temp,
                        bool in_memory) {
  FolderWatch watch(temp);
  bool used = false;
  host.on_pump = [&] { used = used || !fs::is_empty(host_path::FromNarrow(temp)); };
  Outcome o = Search(engine, host, in_memory);
  host.on_pump = nullptr;
  EXPECT_TRUE(used);
  EXPECT_NE(watch.Events(), 0);
  EXPECT_TRUE(watch.Empty());
  return o;
}

class MemoryDescent : public ::testing::Test, protected walker_test::TreeSearch {
 protected:
  void SetUp() override {
    engine.Request.Subfolders = true;
    engine.Request.Archives = true;
    engine.Request.MaxNesting = 10;
  }
};

// Every request below searches the same tree both ways.
TEST_F(MemoryDescent, MemoryAndFolderGiveTheSameRowsCountersAndErrors) {
  PutSamples(tree);
  struct Case {
    const char* what;
    std::function<void(engine::SearchRequest&)> set;
  };
  // The archives themselves pass the date filter too (they were just written).
  const double y2000 = os::EncodeDateTime({2000, 1, 1}), tomorrow = os::LocalToday() + 1;
  const Case cases[] = {
      {"plain word", [](engine::SearchRequest& r) { r.Query = "the"; }},
      {"file masks and exclusions",
       [](engine::SearchRequest& r) {
         r.Query = "needle";
         r.FileMasks = "*.txt;*.c;*.rtf";
         r.ExcludeOn = true;
         r.ExclusionMasks = "a*;*.c";
       }},
      {"member dates since 2000",
       [&](engine::SearchRequest& r) {
         r.Query = "e";
         r.DateMode = engine::DateFilterMode::Between;
         r.DateFrom = y2000;
         r.DateTo = tomorrow;
       }},
      {"sizes between 1 and 40 KB",
       [](engine::SearchRequest& r) {
         r.Query = "e";
         r.MinSizeOn = true;
         r.MinSizeKb = 1;
         r.MaxSizeOn = true;
         r.MaxSizeKb = 40;
       }},
      {"RTF text", [](engine::SearchRequest& r) {
         r.Query = "needle";
         r.Rtf = true;
       }},
      {"two levels deep", [](engine::SearchRequest& r) {
         r.Query = "needle";
         r.MaxNesting = 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SearchRequest request = engine.Request;
    c.set(engine.Request);
    const Outcome memory = Search(engine, host, true);
    const Outcome folder = Search(engine, host, false);
    ExpectSame(memory, folder);
    EXPECT_GT(memory.found, 0);
    EXPECT_GT(memory.extracted, 0);
    engine.Request = request;
  }
}

// The unpack cap counted over a descent: an archive whose own members go
// past it, and a nested one that goes past what its outer archive left. Each
// level holds one archive: which of several sibling archives uses up the cap
// first follows the walk's order, and a level in memory is walked in the
// order of an NTFS listing while a folder elsewhere is listed in its file
// system's order.
TEST_F(MemoryDescent, UnpackCapGivesTheSameRecordsBothWays) {
  std::string text;
  while (text.size() < 1536 * 1024) text += "the text of a long letter, line " + std::to_string(text.size()) + "\n";
  tree.Write("huge.zip", archive_test::BuildZip({Deflated("huge.txt", text), Deflated("note.txt", "the note\n")}));
  tree.Write("capped.zip",
             archive_test::BuildZip({Deflated("big.tgz", Gzip(BuildTar({{"big.txt", text}, {"b.txt", "the b\n"}}))),
                                     Deflated("small.txt", "the small one\n")}));
  tree.Write("nest.zip", NestedZip());
  engine.Request.Query = "the";
  engine.Request.UnpackCapMb = 1;
  const Outcome memory = Search(engine, host, true);
  ExpectSame(memory, Search(engine, host, false));
  const auto cap = engine::msg::UnpackCapExceeded();
  const std::string sep(1, os::kPathSeparator);
  Names capped;
  for (const auto& [message, path] : memory.errors)
    if (message == cap) capped.push_back(path.substr(path.rfind(sep) + 1));
  std::sort(capped.begin(), capped.end());
  EXPECT_EQ(capped, (Names{"big.tgz", "huge.zip"}));
  EXPECT_GT(memory.found, 0);
}

// The members of nest.zip as the memory path shows them, to the level of
// ZIP in TGZ in ZIP: the name given twice is the second copy, the damaged
// member is searched as far as it got, an empty member is seen only, the
// recycled folder is passed over.
TEST_F(MemoryDescent, NestedArchivesAreSearchedInMemory) {
  tree.Write("nest.zip", NestedZip());
  engine.Request.Query = "needle";
  engine.Request.Rtf = true;
  const Outcome memory = Search(engine, host, true);
  const std::string sep(1, os::kPathSeparator);
  auto caption = [&](const std::string& member) {
    std::string m = member;
    for (char& ch : m)
      if (ch == '/') ch = os::kPathSeparator;
    return "nest.zip <" + m + ">";
  };
  // The GZIP member has no stored name: the archive's name less ".tgz".
  // Rows come in the order of an NTFS listing: by upper-cased name.
  const Names expected{caption("/a/mid.tgz//mid//in/inner.zip//alpha.txt"),
                       caption("/a/mid.tgz//mid//in/inner.zip//deep/needle.txt"),
                       caption("/a/mid.tgz//mid//in/inner.zip//doc.rtf"),
                       caption("/a/mid.tgz//mid//in/inner.zip//Zeta.txt"),
                       caption("/a/mid.tgz//mid//in/plain.txt"),
                       caption("/bad.txt"),
                       caption("/dup.txt")};
  Names in_order;
  for (const auto& r : host.rows) in_order.push_back(r.Caption);
  EXPECT_EQ(in_order, expected);
  // Eleven members (empty.txt too; RECYCLED is passed over) and nest.zip;
  // the archives that were unpacked are not examined.
  EXPECT_EQ(memory.seen, 12);
  EXPECT_EQ(memory.examined, 7);
  ExpectSame(memory, Search(engine, host, false));
}

// An archive whose members would go past the memory budget is unpacked into
// a folder after all, with the same outcome; the temporary folder shows it.
TEST_F(MemoryDescent, PastTheMemoryBudgetTheFolderPathIsTaken) {
  walker_test::ScratchTree temp;
  for (const char* f : {"zeros.zip", "bombin.zip", "chain.zip"})
    tree.Write(f, ReadBytes(std::string(LORVEX_TEST_DATA) + "/descent/" + f));
  engine.Request.Query = "the";
  engine.MemoryBudget = 512 * 1024;
  Outcome memory, folder;
  {
    TempFolderAt at(temp.Root());
    memory = SearchUsingTemp(engine, host, temp.Root(), true);
    folder = Search(engine, host, false);
  }
  ExpectSame(memory, folder);
  EXPECT_GT(memory.extracted, 0);
}

// A search over ZIP, TGZ, ARJ and LHA archives, nested too, makes nothing
// in the temporary folder and changes nothing there; the folder path, on
// the same tree and under the same watch, does.
TEST_F(MemoryDescent, TheTemporaryFolderIsNeverTouched) {
  const std::string own = LORVEX_TEST_DATA;
  tree.Write("nest.zip", NestedZip());
  tree.Write("chain.zip", ReadBytes(own + "/descent/chain.zip"));
  tree.Write("pack.tgz", ReadBytes(own + "/gzip/pack.tgz"));
  tree.Write("m1.arj", ReadBytes(own + "/arj/m1.arj"));
  tree.Write("h2_lh5.lzh", ReadBytes(own + "/lha/h2_lh5.lzh"));
  engine.Request.Query = "e";
  walker_test::ScratchTree temp;
  TempFolderAt at(temp.Root());
  ASSERT_EQ(os::TempFolder(), os::WithTrailingSeparator(temp.Root()));
  {
    FolderWatch watch(temp.Root());
    const Outcome memory = Search(engine, host, true);
    EXPECT_GT(memory.extracted, 10);
    EXPECT_GT(memory.found, 10);
    EXPECT_TRUE(memory.errors.empty());
    EXPECT_LE(watch.Events(), 0);
    EXPECT_FALSE(watch.Modified());
    EXPECT_TRUE(watch.Empty());
  }
  SearchUsingTemp(engine, host, temp.Root(), false);
}

// A reader that needs the archive as a file (a self-extractor, whose
// detection reads the module) gets the member written out, and the file
// goes again.
TEST_F(MemoryDescent, AMemberThatMustBeAFileIsWrittenOutAndRemoved) {
  const std::string own = LORVEX_TEST_DATA;
  tree.Write("sfx.zip", archive_test::BuildZip({Deflated("sfx.exe", ReadBytes(own + "/zip/sfx.exe")),
                                                Deflated("arj/sfx.exe", ReadBytes(own + "/arj/sfx.exe"))}));
  engine.Request.Query = "e";
  walker_test::ScratchTree temp;
  Outcome memory, folder;
  {
    TempFolderAt at(temp.Root());
    memory = SearchUsingTemp(engine, host, temp.Root(), true);
  }
  folder = Search(engine, host, false);
  EXPECT_GT(memory.extracted, 2);
  // The rows name the same members; the unpacked files lie elsewhere.
  auto captions = [](const Outcome& o) {
    Names c;
    for (const std::string& row : o.rows) c.push_back(row.substr(0, row.find(" | ")));
    return c;
  };
  EXPECT_EQ(captions(memory), captions(folder));
  EXPECT_EQ(memory.extracted, folder.extracted);
  EXPECT_EQ(memory.errors, folder.errors);
}

// Members whose names differ in case only (Latin, fullwidth, Romanian,
// micro sign and mu, Armenian) and names flagged UTF-8 that are not: the
// same rows and records in memory as through a folder, and every member
// is found or named in the ErrorList.
TEST_F(MemoryDescent, NamesTheFileSystemTakesForOneFileGiveTheSameResultsBothWays) {
  const std::vector<std::string> names = {
      "Readme.TXT",      "README.txt",       "\uFF21.txt", "\uFF41.txt", "\u0218.txt", "\u0219.txt",
      "\u00B5.txt",      "\u03BC.txt",       "\u0531.txt", "\u0561.txt", "\xFF.txt",   "\xFE.txt"};
  std::vector<archive_test::ZipItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) {
    archive_test::ZipItem item = Deflated(names[i], "needle of member " + std::to_string(i) + "\n");
    item.flags = 0x0800;
    items.push_back(item);
  }
  tree.Write("case.zip", archive_test::BuildZip(items));
  engine.Request.Query = "needle";
  const Outcome memory = Search(engine, host, true);
  const Outcome folder = Search(engine, host, false);
  ExpectSame(memory, folder);
  const auto named = std::count_if(memory.errors.begin(), memory.errors.end(), [](const auto& record) {
    return record.first == engine::msg::TempFolderUnpack() && record.second.find("case.zip") != std::string::npos;
  });
  EXPECT_EQ(memory.found + named, static_cast<std::int64_t>(names.size()));
  EXPECT_EQ(memory.errors.size(), static_cast<std::size_t>(named));
#ifndef _WIN32
  EXPECT_EQ(memory.found, static_cast<std::int64_t>(names.size()));
#endif
}

// A member name of 256 bytes, whole as stored, cannot be a file: named in
// the ErrorList in memory as through a folder; a folder name of 254 bytes
// can, where the path stays short enough.
TEST_F(MemoryDescent, LongMemberNamesGiveTheSameResultsBothWays) {
  tree.Write("long.zip", archive_test::BuildZip({Deflated(std::string(252, 'q') + ".txt", "needle long\n"),
                                                 Deflated(std::string(254, 'd') + "/in.txt", "needle deep\n"),
                                                 Deflated("short.txt", "needle short\n")}));
  engine.Request.Query = "needle";
  const Outcome memory = Search(engine, host, true);
  const Outcome folder = Search(engine, host, false);
  ExpectSame(memory, folder);
  ASSERT_FALSE(memory.errors.empty());
  EXPECT_EQ(memory.errors[0].first, engine::msg::TempFolderUnpack());
  EXPECT_NE(memory.errors[0].second.find(std::string(252, 'q') + ".txt"), std::string::npos);
  EXPECT_EQ(memory.found + static_cast<std::int64_t>(memory.errors.size()), 3);
}

// A ZIP cut short, one whose central directory does not agree with its
// local headers and a .tgz cut in its data are named in the ErrorList as
// damaged, the same both ways; the members before the cut are searched.
TEST_F(MemoryDescent, CutArchivesAreNamedAsDamaged) {
  std::vector<archive_test::ZipItem> items;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 300; ++i) {
    const std::string text = "needle " + std::to_string(i) + " in a text long enough to be deflated\n";
    items.push_back(Deflated("f" + std::to_string(i) + ".txt", text));
    files.emplace_back("t" + std::to_string(i) + ".txt", text);
  }
  const std::string whole = archive_test::BuildZip(items);
  const std::size_t second = whole.find(std::string("PK\x03\x04", 4), 4);
  ASSERT_NE(second, std::string::npos);
  std::string shifted = whole;
  shifted.insert(second, "JUNK");
  const std::string tgz = Gzip(BuildTar(files));
  tree.Write("cut.zip", whole.substr(0, 15000));
  tree.Write("shifted.zip", shifted);
  tree.Write("cut.tgz", tgz.substr(0, tgz.size() / 2));
  tree.Write("whole.zip", whole);
  engine.Request.Query = "needle";
  const Outcome memory = Search(engine, host, true);
  const Outcome folder = Search(engine, host, false);
  ExpectSame(memory, folder);
  for (const char* name : {"cut.zip", "shifted.zip", "cut.tgz"}) {
    const auto named = std::count_if(memory.errors.begin(), memory.errors.end(), [&](const auto& record) {
      return record.first == engine::msg::DamagedArchive() && record.second.find(name) != std::string::npos;
    });
    EXPECT_EQ(named, 1) << name;
  }
  for (const auto& [message, path] : memory.errors)
    EXPECT_EQ(path.find("whole.zip"), std::string::npos) << message << " " << path;
  EXPECT_GT(memory.found, 300);
}

#ifndef _WIN32
// `zip` with the unpacked size of every entry, in its local and its central
// header, set to `claimed`.
std::string OverstateSizes(std::string zip, std::uint32_t claimed) {
  auto at = [&](std::size_t pos) { return reinterpret_cast<const std::uint8_t*>(zip.data()) + pos; };
  auto put = [&](std::size_t pos) {
    for (int i = 0; i < 4; ++i) zip[pos + i] = static_cast<char>(claimed >> (8 * i));
  };
  std::size_t pos = 0;
  while (pos + 30 <= zip.size() && archive::Get32(at(pos)) == 0x04034B50u) {
    put(pos + 22);
    pos += 30 + archive::Get16(at(pos + 26)) + archive::Get16(at(pos + 28)) + archive::Get32(at(pos + 18));
  }
  while (pos + 46 <= zip.size() && archive::Get32(at(pos)) == 0x02014B50u) {
    put(pos + 24);
    pos += 46 + archive::Get16(at(pos + 28)) + archive::Get16(at(pos + 30)) + archive::Get16(at(pos + 32));
  }
  return zip;
}

// Runs `body` in a child process whose address space may grow by `extra`
// bytes past what it maps now (as a commit limit holds a Windows process);
// the child's exit code, or -1 when it did not exit.
int InLimitedChild(std::size_t extra, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    std::size_t pages = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages)) pages = 0;
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + extra;
    const rlimit held{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &held) != 0) ::_exit(99);
    int code = 98;
    try {
      code = body();
    } catch (...) {
      code = 97;  // an exception out of the search
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Members whose headers claim 66 MB each while they hold a few bytes: the
// tree takes room as the bytes come, so that with 1 GiB of address space
// every member is read and every hit found.
TEST_F(MemoryDescent, OverstatedSizesTakeOnlyTheRoomTheirBytesNeed) {
  std::vector<archive_test::ZipItem> items;
  constexpr int kMembers = 400;
  for (int i = 0; i < kMembers; ++i)
    items.push_back(Deflated("m" + std::to_string(i) + ".txt", "a needle number " + std::to_string(i) + "\n"));
  tree.Write("claims.zip", OverstateSizes(archive_test::BuildZip(items), 0x03F00000));
  engine.Request.Query = "needle";
  engine.MembersInMemory = true;
  const int code = InLimitedChild(std::size_t{1} << 30, [&] {
    EXPECT_TRUE(engine.bFindClick());
    const auto errors = walker_test::ErrorRecords(engine);
    for (const auto& [message, path] : errors) std::fprintf(stderr, "record: %s %s\n", message.c_str(), path.c_str());
    std::fprintf(stderr, "found %lld of %d\n", static_cast<long long>(engine.FilesFound), kMembers);
    return engine.FilesFound == kMembers && errors.empty() ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

// A member whose bytes cannot be held, memory running out before the
// budget does, is named in the ErrorList and searched through a folder:
// its hit is not lost.
TEST_F(MemoryDescent, MemoryRunningOutIsNamedAndTheFolderPathFindsTheHits) {
  std::string big(48u << 20, '\0');
  const std::string tail = "the needle at the end\n";
  std::copy(tail.begin(), tail.end(), big.end() - static_cast<std::ptrdiff_t>(tail.size()));
  tree.Write("big.zip", archive_test::BuildZip({Deflated("big.txt", big)}));
  big = {};
  big.shrink_to_fit();
  engine.Request.Query = "needle";
  engine.MembersInMemory = true;
  const int code = InLimitedChild(std::size_t{32} << 20, [&] {
    EXPECT_TRUE(engine.bFindClick());
    const auto errors = walker_test::ErrorRecords(engine);
    for (const auto& [message, path] : errors) std::fprintf(stderr, "record: %s %s\n", message.c_str(), path.c_str());
    std::fprintf(stderr, "found %lld\n", static_cast<long long>(engine.FilesFound));
    const bool named = errors.size() == 1 && errors[0].first == engine::msg::OutOfMemory() &&
                       errors[0].second.find("big.zip") != std::string::npos;
    return engine.FilesFound == 1 && named ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}
#endif

}  // namespace

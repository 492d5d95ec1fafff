/*
 * Decides the result list's row commands and carries them out on paths. An archive row's text is
 * split into a chain whose entry paths must stay inside their folder. FileFromArh extracts it
 * level by level: the top level into a newly created "~" folder in the temporary folder, each
 * deeper level into a "~" folder beside the archive the level before wrote. A shared byte-and-file
 * count cancels the chain over the cap. Any failure deletes the top folder, which holds every
 * level.
 */
#include "mainwindow/file_ops.h"

#include "archive/extractors.h"
#include "engine/member_path.h"
#include "mainwindow/delete_dir.h"
#include "os/dir_listing.h"
#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"

namespace mainwindow {

namespace {

// An entry path that stays inside the folder it is extracted to.
bool StaysInside(const std::string& entry) {
  // Refuses an empty path, a leading separator and any colon.
  if (entry.empty() || os::IsSeparator(entry.front()) || entry.find(':') != std::string::npos)
    return false;
  std::size_t start = 0;
  // The bound is <= so that the part after the last separator is checked too. "a\..\b" gives "a",
  // "..", "b" and is refused, while "a\" gives "a" and "".
  while (start <= entry.size()) {
    std::size_t end = start;
    while (end < entry.size() && !os::IsSeparator(entry[end])) ++end;
    const std::string part = entry.substr(start, end - start);
    if (part == "..") return false;
    // Steps past the separator; at the end, start becomes size + 1 and the loop stops.
    start = end + 1;
  }
  return true;
}

}  // namespace

bool InRecycled(const std::string& path) { return path.find("\\RECYCLED") != std::string::npos; }

RowMenuState RowMenuStateOf(const ResultRow* row, int row_count, bool idle) {
  RowMenuState s;
  const bool selected = row != nullptr;
  // The row is read only when it is not null, through the && short circuit.
  const bool archive = selected && IsArchiveRow(*row);
  s.Open = selected;
  s.OpenArchive = archive;
  s.OpenFolder = selected && !InRecycled(row->FolderText);
  s.Send = selected;
  s.CopyOne = selected;
  s.CopyAll = row_count > 0;
  s.Rename = selected && !archive;
  s.Delete = selected && !archive;
  s.Remove = selected;
  s.Load = idle;
  s.Save = idle && row_count > 0;
  return s;
}

std::vector<std::string> SplitArchiveChain(const std::string& text) {
  std::vector<std::string> chain = engine::MemberChain(text, os::kPathSeparator);
  // Index 0, the archive on disk, is not checked. One bad entry empties the whole chain, which
  // FileFromArh then treats as too short.
  for (std::size_t i = 1; i < chain.size(); ++i)
    if (!StaysInside(chain[i])) return {};
  return chain;
}

std::string FreeTildeName(const std::string& name) {
  std::string candidate = name + "~";
  while (os::PathExists(candidate)) candidate += "~";
  return candidate;
}

std::unique_ptr<archive::TUnBase> CreateViewExtractor(const std::string& archive_path, const std::string& temp_folder) {
  return archive::OpenExtractor(archive_path,
                                {[](archive::TArcType type) { return type != archive::atUUE; }, temp_folder});
}

ViewExtraction FileFromArh(const std::string& text, const std::string& temp_folder, std::int64_t cap_bytes) {
  ViewExtraction out;
  const std::vector<std::string> chain = SplitArchiveChain(text);
  // Needs the archive plus at least one entry path.
  if (chain.size() < 2) return out;
  std::string dir;
  // Written so far by the levels before, as the search counts it: bytes and
  // a block per file.
  constexpr std::int64_t kFileCost = 4096;
  std::int64_t spent_before = 0;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const std::string archive_path = i == 0 ? chain[0] : dir + os::kPathSeparator + chain[i];
    // Level i opens the file that level i - 1 wrote. If it is missing, no later level can run and
    // the cleanup below follows.
    if (!os::PathExists(archive_path) || os::IsDirectory(archive_path)) break;
    std::unique_ptr<archive::TUnBase> e = CreateViewExtractor(archive_path, temp_folder);
    if (!e) return out;
    e->ConfirmOverwrites = false;
    e->FileSpec.clear();
    e->FileSpec.push_back(chain[i + 1]);
    std::string target;
    if (i == 0) {
      // The top folder lies in the shared temporary folder: it is made here,
      // new, so that nothing planted at its name can stand in for it.
      const std::string base = os::WithTrailingSeparator(temp_folder) + os::NameOf(archive_path);
      // A failed creation moves on to the next free name, for 64 tries at most.
      for (int tries = 0; tries < 64 && target.empty(); ++tries) {
        const std::string candidate = FreeTildeName(base);
        if (os::CreateNewFolder(candidate)) target = candidate;
      }
      if (target.empty()) return out;
    } else {
      target = FreeTildeName(archive_path);
    }
    e->SetExtractDir(target);
    // Only the top folder is recorded: deeper "~" folders lie inside it, so deleting it removes
    // every level.
    if (i == 0) out.ViewTempDir = target;
    dir = target;
    archive::TUnBase& run = *e;
    std::int64_t files = 0;
    // Spent is counted over all levels. Two 1000-byte files at level 0 give 2000 + 2 * 4096 =
    // 10192, which level 1 starts from.
    auto spent = [&] { return spent_before + run.BytesWritten() + files * kFileCost; };
    auto check = [&] {
      if (cap_bytes > 0 && spent() > cap_bytes) {
        out.OverCap = true;
        run.SetCancelled(true);
      }
    };
    // The file is counted before the check, so the file that crosses the cap is skipped.
    e->OnBegin = [&](archive::TArcCommon&, const std::string&, int, bool& extract) {
      ++files;
      check();
      extract = !out.OverCap;
    };
    // Checks during writing, so a single large file is cancelled partway through.
    e->OnProgress = [&](archive::TArcCommon&, std::uint8_t, std::uint8_t) { check(); };
    e->Extract();
    spent_before = spent();
    if (out.OverCap) break;
  }
  // The last entry path may hold subfolders; it is joined to the deepest "~" folder.
  const std::string result = dir + os::kPathSeparator + chain.back();
  // An empty dir means no level ran and nothing was extracted.
  if (!out.OverCap && !dir.empty() && os::PathExists(result) && !os::IsDirectory(result)) {
    out.ViewExtractPath = result;
  } else if (!out.ViewTempDir.empty() && os::IsDirectory(out.ViewTempDir)) {
    DeleteDir(out.ViewTempDir, temp_folder);
  }
  return out;
}

std::vector<std::string> SendToCaptions(const std::vector<std::string>& names) {
  std::vector<std::string> captions;
  for (const std::string& name : names) {
    // A name shorter than four characters cannot end in ".lnk".
    if (name.size() < 4) continue;
    std::string ext = name.substr(name.size() - 4);
    // Only ASCII letters are lowered, so "Mail.LNK" matches and gives "Mail".
    for (char& c : ext) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    if (ext == ".lnk") captions.push_back(name.substr(0, name.size() - 4));
  }
  return captions;
}

std::vector<std::string> SendToFolderNames(const std::string& send_to_dir) {
  std::vector<std::string> names;
  if (send_to_dir.empty()) return names;
  os::DirListing listing;
  os::DirEntry entry;
  // Open already fills in the first entry, hence the do-while.
  if (listing.Open(send_to_dir, entry) != os::ListingStart::Ok) return names;
  do {
    if (!entry.IsDirectory()) names.push_back(entry.Name);
  } while (listing.Next(entry));
  return names;
}

std::vector<std::string> CopyAllSources(const std::vector<ResultRow>& rows) {
  std::vector<std::string> sources;
  sources.reserve(rows.size());
  // No duplicates are removed: two rows with one path give it twice.
  for (const ResultRow& row : rows) sources.push_back(ArchivePathOf(row));
  return sources;
}

std::string ExplorerSelectCommand(const std::string& windows_folder, const std::string& path) {
  std::string folder = windows_folder;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return "\"" + folder + "\\explorer.exe\" /select, \"" + path + "\"";
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Control characters below 32 are refused, as are the separators and the reserved characters.
    // A name such as "a." passes.
    if (u < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  }
  return true;
}

const FileOpsTexts& FileTexts() {
  // Built once, on the first call, from UTF-8 literals converted to Windows-1251.
  static const FileOpsTexts texts = [] {
    auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
    FileOpsTexts t;
    t.copy_filter = w("Все файлы (*.*)|*.*");
    t.copy_all_title = w("Выберите папку для копирования файлов");
    t.open_file = w("Открыть файл");
    t.open_archive = w("Открыть архив");
    t.open_folder = w("Открыть каталог");
    t.send = w("Отправить");
    t.copy_one = w("Копировать файл в ...");
    t.copy_all = w("Копировать все файлы в ...");
    t.rename = w("Переименовать файл");
    t.del = w("Удалить файл");
    return t;
  }();
  return texts;
}

// The questions name a file: they are in path form, the words lifted from
// Windows-1251 so the name keeps every letter.
std::string ReplaceQuestion(const std::string& target) {
  // Only the fixed words are converted; the target is joined as given.
  return text::PathFromText(text::Utf8ToCp1251("Файл \"")) + target +
         text::PathFromText(text::Utf8ToCp1251("\" существует. Заменить ?"));
}

std::string TargetExistsMessage(const std::string& target) {
  return text::PathFromText(text::Utf8ToCp1251("Файл \"")) + target +
         text::PathFromText(text::Utf8ToCp1251("\" существует."));
}

}  // namespace mainwindow

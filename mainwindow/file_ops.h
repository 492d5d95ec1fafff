// The result list's file commands on their data: which commands a row
// allows, the archive chain of an archive row and its re-extraction into the
// viewer's "~" folders, the Send To entries, the sources of "copy all", the
// rename decision and the texts these commands show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/un_base.h"
#include "engine/search_request.h"
#include "mainwindow/result_list.h"

namespace mainwindow {

// What PopupMenu3 enables, decided each time it opens.
struct RowMenuState {
  bool Open = false, OpenArchive = false, OpenFolder = false, Send = false;
  bool CopyOne = false, CopyAll = false, Rename = false, Delete = false;
  bool Remove = false, Load = false, Save = false;
};
// `row` is the selected row or null; `idle` is true while no search runs.
RowMenuState RowMenuStateOf(const ResultRow* row, int row_count, bool idle);

// "\RECYCLED" anywhere in the text, with case.
bool InRecycled(const std::string& path);

// An archive row path cut into its chain: the archive path, then the entry
// path at each nesting level. 'C:\arc\docs.zip <\inner\b.zip\\c.txt>' gives
// 'C:\arc\docs.zip', 'inner\b.zip', 'c.txt'. Empty when the text has no "<",
// and when an entry path could lead out of its folder (absolute, a drive or
// "..": such a row can only come from an edited list file).
std::vector<std::string> SplitArchiveChain(const std::string& text);

// `name` with "~" appended, and more "~" while a file or folder of that name exists.
std::string FreeTildeName(const std::string& name);

// The extractor for viewing an archive's member, opened on the archive
// (GZIP's temporary files in `temp_folder`); null for the types without one
// (and for UUE files).
std::unique_ptr<archive::TUnBase> CreateViewExtractor(const std::string& archive_path, const std::string& temp_folder);

// The outcome of FileFromArh: the extracted file (empty when none) and the
// top "~" folder made for it (empty when none was made).
struct ViewExtraction {
  std::string ViewExtractPath;
  std::string ViewTempDir;
  bool OverCap = false;  // given up: the chain would write more than the cap
};
// What one extraction for viewing, sending or copying may write in total
// (every level of the chain together): the search's unpack cap.
inline constexpr std::int64_t kViewUnpackCapBytes = engine::SearchRequest::kDefaultUnpackCapMb << 20;
// Extracts an archive row's file through its nesting chain: the outermost
// archive's member into `temp_folder` + archive name + "~", each nested
// archive's member into a "~" folder beside that archive. A chain that writes
// more than `cap_bytes` (each file also costing a block) is given up as the
// search gives an archive up. When the file does not come out, the "~" folder
// is deleted again (DeleteDir).
ViewExtraction FileFromArh(const std::string& text, const std::string& temp_folder,
                           std::int64_t cap_bytes = kViewUnpackCapBytes);

// The captions of the Send To entries: every "*.lnk" name, listing order,
// without its last four characters.
std::vector<std::string> SendToCaptions(const std::vector<std::string>& names);
// The names in the Send To folder (any attributes, folders left out), in the
// order the listing gives them; empty when the folder is missing.
std::vector<std::string> SendToFolderNames(const std::string& send_to_dir);

// "Копировать все файлы в ...": one source per row, the archive path for
// archive rows.
std::vector<std::string> CopyAllSources(const std::vector<ResultRow>& rows);

// The Windows folder's explorer.exe, by its full path and in double quotation
// marks (so that no program of that name in the current folder or on the
// search path is started instead), " /select, " and the path in double
// quotation marks.
std::string ExplorerSelectCommand(const std::string& windows_folder, const std::string& path);

// The rename decision for a row named `old_name` in `folder`.
struct RenamePlan {
  enum Kind { kNothing, kTargetExists, kRename } What = kNothing;
  std::string OldPath, NewPath;
};
// Nothing for an empty name, the same name (exact comparison) and a name
// that is no plain file name (separators, drive colons, wildcards, "." or
// ".."): renaming must not move the file elsewhere. `exists` tells whether a
// path is taken.
template <typename Exists>
RenamePlan PlanRename(const std::string& folder, const std::string& old_name,
                      const std::string& new_name, Exists exists);
bool IsPlainFileName(const std::string& name);

// Texts of the file commands (Windows-1251).
struct FileOpsTexts {
  std::string copy_filter;       // "Все файлы (*.*)|*.*"
  std::string copy_all_title;    // "Выберите папку для копирования файлов"
  std::string open_file, open_archive, open_folder, send, copy_one, copy_all, rename, del;
};
const FileOpsTexts& FileTexts();
// "Файл "<path>" существует. Заменить ?" in path form (it names a file).
std::string ReplaceQuestion(const std::string& target);
// "Файл "<path>" существует."
std::string TargetExistsMessage(const std::string& target);

template <typename Exists>
RenamePlan PlanRename(const std::string& folder, const std::string& old_name,
                      const std::string& new_name, Exists exists) {
  RenamePlan plan;
  if (new_name.empty() || new_name == old_name || !IsPlainFileName(new_name)) return plan;
  plan.OldPath = folder + old_name;
  plan.NewPath = folder + new_name;
  plan.What = exists(plan.NewPath) ? RenamePlan::kTargetExists : RenamePlan::kRename;
  return plan;
}

}  // namespace mainwindow

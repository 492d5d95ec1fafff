#include "finder/extraction.h"

#include "archive/extractors.h"
#include "finder/finder_texts.h"
#include "os/fs_write.h"
#include "text/path_text.h"

namespace finder {

namespace {

bool IsPathSeparator(char c) { return c == os::kPathSeparator || c == '/'; }

// A file of the entry's name already in the target folder. The extraction
// replaces it: it is moved aside first, deleted once the new file is there
// whole and checked, and put back otherwise (the entry is gone, the archive
// is damaged, the data fails its check), so a failed row never costs the
// user the old file. A file that could not be moved (read-only, in use)
// stays where it is, and the extractor then skips the entry.
class ReplacedFile {
 public:
  explicit ReplacedFile(const std::string& target) : target_(target) {
    if (!os::PathExists(target) || (os::IsDirectory(target) && !os::IsLink(target))) return;
    std::uint32_t attributes = os::IsLink(target) ? 0 : os::GetAttributes(target);
    if (attributes != os::kAttrInvalid && (attributes & os::kAttrReadOnly)) return;
    for (int i = 0; i < 1000; ++i) {
      std::string candidate = target + ".~" + std::to_string(i);
      if (os::PathExists(candidate)) continue;
      if (os::RenamePath(target, candidate)) aside_ = candidate;
      return;
    }
  }
  // `replaced`: the new file is in place and passed its check.
  void Finish(bool replaced) {
    if (aside_.empty()) return;
    if (replaced) {
      os::DeleteFileAt(aside_);
    } else {
      // What a failed entry left at the target (the extractor's own new
      // file, read-only perhaps) gives way to the old file.
      if (os::PathExists(target_)) {
        if (!os::IsLink(target_)) os::SetAttributes(target_, 0);
        os::DeleteFileAt(target_);
      }
      os::RenamePath(aside_, target_);
    }
    aside_.clear();
  }
  ~ReplacedFile() { Finish(false); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

 private:
  std::string target_;
  std::string aside_;
};

}  // namespace

namespace {

bool FinderTakes(archive::TArcType type) { return type != archive::atAceExe && type != archive::atJarExe; }

}  // namespace

std::unique_ptr<archive::TUnBase> CreateFinderExtractor(archive::TArcType type) {
  return FinderTakes(type) ? archive::CreateExtractor(type) : nullptr;
}

EntryResult ExtractFoundEntry(const std::string& archive_path, const std::string& name,
                              const std::string& folder) {
  std::unique_ptr<archive::TUnBase> extractor = archive::OpenExtractor(archive_path, {FinderTakes, ""});
  if (!extractor) return {-1, ""};
  extractor->SetExtractDir(folder);
  extractor->FileSpec = {name};
  // The name as a mask may pass other entries too: only the row's own.
  extractor->NamedEntryOnly = true;
  extractor->UseStoredDirs = false;
  extractor->OverwriteMode = archive::omOverwrite;
  extractor->ConfirmOverwrites = true;
  std::string target = extractor->ExtractDir() + ArchiveFileName(extractor->FileSpec.front());
  const bool was_there = os::PathExists(target);
  ReplacedFile replaced(target);
  extractor->Extract();
  // A row counts when a file was written whole and passed its check.
  EntryResult result;
  result.count = extractor->CompletedCount();
  replaced.Finish(result.count > 0 && os::PathExists(target));
  // Where no file was there before, what a failed entry wrote stays.
  if (result.count == 0 && !was_there && os::PathExists(target) && !os::IsDirectory(target))
    result.kept_file = target;
  return result;
}

int ExtractEntry(const std::string& archive_path, const std::string& name,
                 const std::string& folder) {
  return ExtractFoundEntry(archive_path, name, folder).count;
}

ExtractionOutcome ExtractRows(const std::vector<SelectedRow>& rows, const std::string& folder,
                              const EntryExtractor& extract) {
  ExtractionOutcome outcome;
  for (const SelectedRow& row : rows) {
    EntryResult result = extract(row.archive, row.name, folder);
    if (result.count == -1) {
      outcome.unsupported_archive = row.archive;
      break;
    }
    if (result.count > 0)
      ++outcome.count;
    else
      outcome.failed.push_back({row, result.kept_file});
  }
  return outcome;
}

std::string ArchiveFileName(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1]) || path[i - 1] == ':') return path.substr(i);
  return path;
}

std::string UnsupportedArchiveMessage(const std::string& archive_path) {
  return ArchiveFileName(archive_path) + text::PathFromText(Texts().unsupported_suffix);
}

std::string ExtractedCountMessage(int count) {
  return Texts().extracted_prefix + std::to_string(count);
}

std::string FailedRowsMessage(const std::vector<FailedRow>& failed) {
  if (failed.empty()) return "";
  // A message box taller than the screen hides its button: the rest is counted.
  constexpr std::size_t kMaxLines = 20;
  const FinderTexts& t = Texts();
  // The rows' names and archives are paths: the words join them in path form.
  auto words = [](const std::string& cp1251) { return text::PathFromText(cp1251); };
  std::string message = words(t.failed_prefix) + std::to_string(failed.size());
  for (std::size_t i = 0; i < failed.size() && i < kMaxLines; ++i) {
    const FailedRow& f = failed[i];
    message += "\n" + f.row.name + words(t.failed_archive_separator) + f.row.archive;
    if (!f.kept_file.empty()) message += words(t.kept_file_prefix) + f.kept_file + words(t.kept_file_suffix);
  }
  if (failed.size() > kMaxLines)
    message += "\n" + words(t.more_failed_prefix) + std::to_string(failed.size() - kMaxLines);
  return message;
}

std::string BrowserStartFolder(std::string initial) {
  while (initial.size() >= 2 && IsPathSeparator(initial.back()) &&
         initial[initial.size() - 2] != ':')
    initial.pop_back();
  return initial;
}

}  // namespace finder

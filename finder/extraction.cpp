#include "finder/extraction.h"

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "finder/finder_texts.h"
#include "os/fs_write.h"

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

std::unique_ptr<archive::TUnBase> CreateFinderExtractor(archive::TArcType type) {
  if (type == archive::atAceExe || type == archive::atJarExe) return nullptr;
  return archive::CreateExtractor(type);
}

int ExtractEntry(const std::string& archive_path, const std::string& name,
                 const std::string& folder) {
  auto lister = std::make_unique<archive::TArcLister>();
  lister->SetArchiveFile(archive_path);
  lister->FileSpec.clear();
  lister->FileSpec.push_back(name);
  std::unique_ptr<archive::TUnBase> extractor = CreateFinderExtractor(lister->ArcType());
  if (!extractor) return -1;
  archive::CopyDetection(*lister, *extractor);
  extractor->SetArchiveFile(lister->ArchiveFile());
  extractor->SetExtractDir(folder);
  extractor->FileSpec = lister->FileSpec;
  extractor->UseStoredDirs = false;
  extractor->OverwriteMode = archive::omOverwrite;
  extractor->ConfirmOverwrites = true;
  std::string target = extractor->ExtractDir() + ArchiveFileName(extractor->FileSpec.front());
  ReplacedFile replaced(target);
  extractor->Extract();
  // A row counts when a file was written whole and passed its check.
  const int written = extractor->CompletedCount();
  replaced.Finish(written > 0 && os::PathExists(target));
  return written;
}

ExtractionOutcome ExtractRows(const std::vector<SelectedRow>& rows, const std::string& folder,
                              const EntryExtractor& extract) {
  ExtractionOutcome outcome;
  for (const SelectedRow& row : rows) {
    int result = extract(row.archive, row.name, folder);
    if (result > 0) ++outcome.count;
    if (result == -1) {
      outcome.unsupported_archive = row.archive;
      break;
    }
  }
  return outcome;
}

std::string ArchiveFileName(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1]) || path[i - 1] == ':') return path.substr(i);
  return path;
}

std::string UnsupportedArchiveMessage(const std::string& archive_path) {
  return ArchiveFileName(archive_path) + Texts().unsupported_suffix;
}

std::string ExtractedCountMessage(int count) {
  return Texts().extracted_prefix + std::to_string(count);
}

std::string BrowserStartFolder(std::string initial) {
  while (initial.size() >= 2 && IsPathSeparator(initial.back()) &&
         initial[initial.size() - 2] != ':')
    initial.pop_back();
  return initial;
}

}  // namespace finder

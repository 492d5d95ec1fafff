#include "finder/extraction.h"

#include <cstdio>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "finder/finder_texts.h"
#include "os/fs_write.h"

namespace finder {

namespace {

bool IsPathSeparator(char c) { return c == os::kPathSeparator || c == '/'; }

// A file of the entry's name already in the target folder. The extraction
// replaces it; it is moved aside first and deleted only once the new file is
// there, so a row that writes nothing (the entry is gone, the archive is
// damaged) does not cost the user the old file. A file that could not be
// deleted (read-only, in use) stays where it is, and the extractor then skips
// the entry.
class ReplacedFile {
 public:
  explicit ReplacedFile(const std::string& target) : target_(target) {
    if (!os::PathExists(target) || os::IsDirectory(target)) return;
    std::uint32_t attributes = os::GetAttributes(target);
    if (attributes != os::kAttrInvalid && (attributes & os::kAttrReadOnly)) return;
    for (int i = 0; i < 1000; ++i) {
      std::string candidate = target + ".~" + std::to_string(i);
      if (os::PathExists(candidate)) continue;
      if (std::rename(target.c_str(), candidate.c_str()) == 0) aside_ = candidate;
      return;
    }
  }
  ~ReplacedFile() {
    if (aside_.empty()) return;
    if (os::PathExists(target_))
      os::DeleteFileAt(aside_);
    else
      std::rename(aside_.c_str(), target_.c_str());
  }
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
  return extractor->ExtractedCount();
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

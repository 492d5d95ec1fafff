// WalkFolder and ProcessFile: which files of a folder tree are searched.
#include <cmath>

#include "engine/messages.h"
#include "engine/search_engine.h"
#include "os/date_time.h"
#include "os/dir_listing.h"
#include "os/path.h"

namespace engine {
namespace {

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The folder a walk passes over unless it was asked for.
const char* const kRecycled = "RECYCLED";

// Keeps the folder on the walk stack for as long as it is being walked.
class StackEntry {
 public:
  StackEntry(std::vector<os::FolderId>& stack, const os::FolderId& id) : stack_(stack) {
    stack_.push_back(id);
  }
  ~StackEntry() { stack_.pop_back(); }
  StackEntry(const StackEntry&) = delete;
  StackEntry& operator=(const StackEntry&) = delete;

 private:
  std::vector<os::FolderId>& stack_;
};

}  // namespace

bool SearchEngine::PassesDateFilter(double file_date) const {
  switch (Request.DateMode) {
    case DateFilterMode::Off:
      return true;
    case DateFilterMode::LastDays:
      // N = 1 keeps the files changed today, N = 7 the last seven calendar days.
      return !(os::LocalToday() - Request.Days + 1 > file_date);
    case DateFilterMode::Between:
      return !(file_date < Request.DateFrom || file_date > Request.DateTo);
  }
  return true;
}

void SearchEngine::WalkFolder(std::string folder) {
  if (Depth == 0) {
    StatusText = folder;
    UpdateStatus();
  }
  folder = os::WithTrailingSeparator(std::move(folder));

  // A link that leads back to a folder the walk stands in would never end.
  const os::FolderId id = os::IdentifyFolder(folder);
  if (id.Valid)
    for (const auto& open : walk_stack_)
      if (open == id) return;
  StackEntry on_stack(walk_stack_, id);

  os::DirListing listing;
  os::DirEntry entry;
  switch (listing.Open(folder, entry)) {
    case os::ListingStart::Ok:
      break;
    case os::ListingStart::Empty:
      return;
    case os::ListingStart::Failed:
      AddError(msg::FolderAccess(), folder);
      return;
  }
  do {
    if (PumpAndHold()) break;
    if (IsDotEntry(entry.Name)) continue;
    if (entry.Name == kRecycled && !IncludeRecycled) continue;
    if (entry.IsDirectory()) {
      if (IncludeSubfolders || Depth > 0 || entry.Name == kRecycled) {
        std::string sub = folder + entry.Name;
        if (sub != host_.ViewerExtractFolder()) WalkFolder(std::move(sub));
      }
      continue;
    }
    VisitFile(folder + entry.Name, entry.Size, entry.LastWrite, nullptr);
  } while (listing.Next(entry));
  listing.Close();
}

void SearchEngine::WalkMemoryFolder(const MemberTree::Node& folder, const std::string& path) {
  for (const auto& slot : folder.children) {
    const MemberTree::Node& entry = *slot.second;
    if (PumpAndHold()) break;
    if (entry.name == kRecycled && !IncludeRecycled) continue;
    if (entry.folder) {
      const std::string sub = path + entry.name;
      if (sub != host_.ViewerExtractFolder()) WalkMemoryFolder(entry, sub + os::kPathSeparator);
      continue;
    }
    VisitFile(path + entry.name, static_cast<std::int64_t>(entry.data.size()), entry.date, &entry);
  }
}

void SearchEngine::VisitFile(std::string path, std::int64_t size, double date, const MemberTree::Node* member) {
  ++FilesSeen;
  host_.DrawCounter(kPanelSeen, FilesSeen);
  if (size <= 0) return;  // empty files are seen, never examined
  CurrentFile = std::move(path);
  CurrentFileDate = date;
  CurrentMember = nullptr;
  if (!PassesDateFilter(CurrentFileDate)) return;
  CurrentMember = member;
  ProcessFile(size);
  CurrentMember = nullptr;
}

void SearchEngine::ProcessFile(std::int64_t size) {
  if (Request.Archives && Depth < Capture.MaxNesting &&
      (Capture.ArchiveSizeLimitKb == 0 || size < KbToBytes(Capture.ArchiveSizeLimitKb)) &&
      DescendIntoArchive(size))
    return;
  if (StopRequested) return;  // pressed while the archive was being unpacked
  if (Request.MinSizeOn && !(size > KbToBytes(Request.MinSizeKb))) return;
  if (Request.MaxSizeOn && !(size < KbToBytes(Request.MaxSizeKb))) return;
  const std::string name = os::NameOf(CurrentFile);
  if (!MatchesAny(Capture.FileMasks, name)) return;
  if (Request.ExcludeOn && MatchesAny(Capture.ExclusionMasks, name)) return;
  ++FilesExamined;
  host_.DrawCounter(kPanelExamined, FilesExamined);
  ScanFile(CurrentFile, size);
}

}  // namespace engine

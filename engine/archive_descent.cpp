// Searching inside archives: the file is unpacked into a folder below the
// temporary folder, that folder is walked one nesting level deeper, and the
// folder is deleted again.
#include <algorithm>
#include <limits>

#include "archive/extractors.h"
#include "archive/un_base.h"
#include "archive/messages.h"
#include "engine/messages.h"
#include "engine/search_engine.h"
#include "os/current_directory.h"
#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/path.h"
#include "os/temp_folder.h"

namespace engine {
namespace {

// What one unpacked file costs the disk besides its bytes (a block and its
// directory entry), so that an archive of countless empty files is capped too.
constexpr std::int64_t kFileCost = 4096;

// Kinds the search never unpacks, even once a reader exists for them.
bool SearchSkipsKind(archive::TArcType type) { return type == archive::atCab || type == archive::atUUE; }

// Room a level's folder keeps below the longest folder path: its "$" marks
// and a short member name.
constexpr std::size_t kLevelRoom = 16;

// `file` of the folder being walked, or `member` (with its leading separator)
// of that archive, as the result list names it: the outermost archive's path
// and the chain of members to it.
std::string ShownPath(const SearchEngine& search, const std::string& file, const std::string& member = "") {
  const int d = search.Depth;
  if (d == 0) return member.empty() ? file : file + " <" + member + ">";
  const std::string& unpacked = search.TempDirs[d];
  const std::string inside =
      file.compare(0, unpacked.size(), unpacked) == 0 ? file.substr(unpacked.size()) : os::NameOf(file);
  std::string chain = search.ArchivePaths[d] + inside;
  if (!member.empty()) chain += os::kPathSeparator + member;
  return search.TempDirs[0] + search.ArchivePaths[0] + " <" + chain + ">";
}

// A path the platform can reach again: list, open and delete.
bool Reachable(const std::string& path) {
  const std::size_t sep = path.find_last_of(os::kPathSeparator);
  if (os::PathLength(path) > os::kLongestPath) return false;
  return sep == std::string::npos || os::PathLength(std::string_view(path).substr(0, sep)) <= os::kLongestFolderPath;
}

}  // namespace

std::string SearchEngine::TempPath() { return os::TempFolder(); }

std::unique_ptr<archive::TUnBase> SearchEngine::CreateExtractor(const std::string& path) {
  return archive::OpenExtractor(path, {[](archive::TArcType type) { return !SearchSkipsKind(type); }, TempPath()});
}

int SearchEngine::ExtractArchive(std::string& target) {
  target.clear();
  const std::string name = os::NameOf(CurrentFile);
  if (MatchesAny(Capture.NotUnpackMasks, name)) return 0;
  if (Request.ArchivesByMask && !MatchesAny(Capture.ArchiveMasks, name)) return 0;

  os::CurrentDirectoryGuard keep_directory;
  try {
    std::unique_ptr<archive::TUnBase> extractor = CreateExtractor(CurrentFile);
    if (!extractor) return 0;
    StatusText = CurrentFile + "...";
    UpdateStatus();

    const std::int64_t cap = Capture.UnpackCapBytes;
    const std::int64_t allowed = cap > 0 ? cap - descent_written_ : std::numeric_limits<std::int64_t>::max();
    if (allowed <= 0) {
      // Nested inside an archive that has used up the cap already.
      AddError(msg::UnpackCapExceeded(), CurrentFile);
      return 0;
    }

    archive::TUnBase& run = *extractor;
    run.ConfirmOverwrites = false;
    run.FileSpec = {"*.*"};
    // The level's folder is a new one of the run's own (nothing planted in a
    // shared temporary folder can stand in for it). A level that could not be
    // reached again, to be searched and deleted, is never made: it is named
    // in the ErrorList and the archive is searched as a file.
    const std::string parent = Depth == 0 ? TempPath() : TempDirs[Depth] + os::kPathSeparator;
    if (os::PathLength(parent) + std::min(os::PathLength(name), os::kNewFolderNameMax) + kLevelRoom >
        os::kLongestFolderPath) {
      AddError(msg::TempFolderUnpack(), ShownPath(*this, CurrentFile));
      return 0;
    }
    target = os::MakeNewFolder(parent, name);
    if (target.empty()) {
      AddError(msg::TempFolderUnpack(), ShownPath(*this, CurrentFile));
      return 0;
    }
    run.SetExtractDir(target);
    StatusText = target;

    // The run is cancelled as soon as it writes more than the cap leaves, or
    // when Stop is pressed while it unpacks.
    std::int64_t files = 0;
    bool over_cap = false;
    auto spent = [&] { return run.BytesWritten() + files * kFileCost; };
    // A member the platform could not reach again is not written: named in
    // the ErrorList like one that could not be written.
    const std::string archive_file = CurrentFile;
    auto unwritten = [&](const std::string& path) {
      const std::string member = path.compare(0, target.size(), target) == 0 ? path.substr(target.size()) : path;
      AddError(msg::TempFolderUnpack(), ShownPath(*this, archive_file, member));
    };
    run.OnBegin = [&](archive::TArcCommon&, const std::string& path, int, bool& extract) {
      ++files;
      if (spent() > allowed) {
        over_cap = true;
        extract = false;
        run.SetCancelled(true);
      } else if (!Reachable(path)) {
        extract = false;
        unwritten(path);
      }
    };
    run.OnError = [&](archive::TArcCommon&, const std::string& path, const std::string&, const std::string&,
                      int id) {
      if (id == archive::msgOpenError || id == archive::msgCreateDirError) unwritten(path);
    };
    run.OnProgress = [&](archive::TArcCommon&, std::uint8_t, std::uint8_t) {
      host_.PumpMessages();
      if (run.IsCancelled()) return;
      if (spent() > allowed) {
        over_cap = true;
        run.SetCancelled(true);
      } else if (StopRequested) {
        run.SetCancelled(true);
      }
    };
    int count = run.Extract();
    descent_written_ += spent();
    extractor.reset();

    if (over_cap) {
      RemoveTempFolder(target);
      AddError(msg::UnpackCapExceeded(), CurrentFile);
      return 0;
    }
    // A run that wrote no file may still have made folders.
    if (count < 1 && os::PathExists(target)) RemoveTempFolder(target);
    return count < 0 ? 0 : count;
  } catch (...) {
    if (!target.empty() && os::PathExists(target)) RemoveTempFolder(target);
    return 0;
  }
}

namespace {

// Takes one nesting level down again on every way out of the descent.
class DescentLevel {
 public:
  explicit DescentLevel(SearchEngine& search) : search_(search) {}
  ~DescentLevel() {
    try {
      const int d = search_.Depth;
      search_.RemoveTempFolder(search_.TempDirs[d]);
      search_.TempDirs[d].clear();
      search_.ArchivePaths[d].clear();
      search_.Depth = d - 1;
      if (search_.Depth == 0) {
        search_.StatusText = search_.TempDirs[0];
        search_.TempDirs[0].clear();
        search_.ArchivePaths[0].clear();
        search_.UpdateStatus();
      }
    } catch (...) {
    }
  }
  DescentLevel(const DescentLevel&) = delete;
  DescentLevel& operator=(const DescentLevel&) = delete;

 private:
  SearchEngine& search_;
};

}  // namespace

bool SearchEngine::DescendIntoArchive(std::int64_t /*size*/) {
  if (Depth == 0) descent_written_ = 0;
  std::string target;
  const int count = ExtractArchive(target);
  if (count < 1) return false;

  const std::string archive_path = CurrentFile;  // the walk below moves CurrentFile on
  ++Depth;
  FilesExtracted += count;
  TempDirs[Depth] = target;
  DescentLevel level(*this);
  if (Depth == 1) {
    TempDirs[0] = os::FolderOf(archive_path);
    ArchivePaths[0] = os::NameOf(archive_path);
    ArchivePaths[1].clear();
  } else {
    // The archive lies inside the folder of the level above.
    std::string inside = archive_path + os::kPathSeparator;
    inside.erase(0, TempDirs[Depth - 1].size());
    ArchivePaths[Depth] = ArchivePaths[Depth - 1] + inside;
  }
  WalkFolder(TempDirs[Depth]);
  return true;
}

void SearchEngine::RemoveTempFolder(const std::string& folder) {
  os::CurrentDirectoryGuard keep_directory;
  const os::TreeDeletion deletion = os::DeleteTempTree(folder);
  if (deletion.Refused) {
    if (os::PathExists(folder)) AddError(msg::TempFolderDelete(), folder);
    return;
  }
  for (const std::string& left : deletion.Undeleted) AddError(msg::TempFolderDelete(), left);
}

}  // namespace engine

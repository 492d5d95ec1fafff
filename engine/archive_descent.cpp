// Searching inside archives: the file is unpacked, into memory where its
// reader is ours and it fits, else into a folder below the temporary folder;
// what came out is walked one nesting level deeper and dropped again.
#include <algorithm>
#include <limits>
#include <new>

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

// The longest name a folder entry may have, in PathLength units.
constexpr std::size_t kLongestName = 255;

// A path the platform can reach again: list, open and delete.
bool Reachable(const std::string& path) {
  const std::size_t sep = path.find_last_of(os::kPathSeparator);
  if (os::PathLength(path) > os::kLongestPath) return false;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find(os::kPathSeparator, at), path.size());
    if (os::PathLength(std::string_view(path).substr(at, end - at)) > kLongestName) return false;
    at = end + 1;
  }
  return sep == std::string::npos || os::PathLength(std::string_view(path).substr(0, sep)) <= os::kLongestFolderPath;
}

}  // namespace

std::string SearchEngine::TempPath() { return os::TempFolder(); }

namespace {

// The readers the search unpacks with; the GZIP reader keeps its temporary
// files in the temporary folder.
archive::ExtractorChoice SearchChoice() {
  return {[](archive::TArcType type) { return !SearchSkipsKind(type); }, SearchEngine::TempPath()};
}

}  // namespace

std::unique_ptr<archive::TUnBase> SearchEngine::CreateExtractor(const std::string& path) {
  return archive::OpenExtractor(path, SearchChoice());
}

std::unique_ptr<archive::TUnBase> SearchEngine::CreateMemoryExtractor(const std::string& path,
                                                                      const MemberTree::Node& member) {
  return archive::OpenMemoryExtractor(path, member.Bytes(), SearchChoice());
}

std::string SearchEngine::NewLevelName(const std::string& parent, const std::string& name) const {
  const MemberTree* in_memory = Depth > 0 ? LevelTrees[Depth].get() : nullptr;
  for (int i = 0; i < os::kNewFolderTries; ++i) {
    const std::string path = os::NewFolderCandidate(parent, name, i);
    const bool taken = in_memory ? in_memory->Find(path) != nullptr : os::IsLink(path) || os::PathExists(path);
    if (!taken) return path;
  }
  return {};
}

std::string SearchEngine::WriteMemberOut(const std::string& name, std::string& folder) {
  folder = os::MakeNewFolder(TempPath(), name);
  if (folder.empty()) return {};
  const MemberTree::Node& member = *CurrentMember;
  os::OutputFile file;
  const std::string base = folder + os::kPathSeparator;
  bool written = file.Create(base, name);
  if (written && !member.data.empty())
    written = file.Write(member.data.data(), member.data.size()) == os::WriteResult::kOk;
  if (written) file.SetDosTime(member.dos_stamp);
  written = file.Close() && written;
  if (!written) return {};
  return base + name;
}

int SearchEngine::Unpack(archive::TUnBase& run, const std::string& target, std::int64_t allowed,
                         std::int64_t& spent_total, bool& over_cap, std::vector<std::string>& unwritten_paths) {
  run.ConfirmOverwrites = false;
  run.FileSpec = {"*.*"};
  run.SetExtractDir(target);
  StatusText = target;

  // The run is cancelled as soon as it writes more than the cap leaves, or
  // when Stop is pressed while it unpacks.
  std::int64_t files = 0;
  over_cap = false;
  auto spent = [&] { return run.BytesWritten() + files * kFileCost; };
  // A member the platform could not reach again is not written: named in
  // the ErrorList like one that could not be written.
  const std::string archive_file = CurrentFile;
  auto unwritten = [&](const std::string& path) {
    const std::string member = path.compare(0, target.size(), target) == 0 ? path.substr(target.size()) : path;
    unwritten_paths.push_back(ShownPath(*this, archive_file, member));
  };
  run.OnBegin = [&](archive::TArcCommon&, const std::string& path, int, bool& extract) {
    ++files;
    if (spent() > allowed) {
      over_cap = true;
      extract = false;
      run.SetCancelled(true);
    } else if (PollControls(kFileCost)) {
      // A member weighs as much as a few KiB of data, so that Stop and
      // Pause are seen in a long run of small or empty members too.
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
    if (id == archive::msgUnexpectedEof || id == archive::msgBadFileHeader || id == archive::msgReadError)
      unpack_damaged_ = true;
  };
  // A ZIP without its central directory: the local headers are read, and
  // the archive is named as damaged.
  unpack_damaged_ = false;
  run.OnCorruptZipHeader = [this](archive::TArcCommon&, std::uint8_t, bool& cancel) {
    unpack_damaged_ = true;
    cancel = false;
  };
  // Progress comes with every block a decoder (or a library) writes; the
  // host's pump runs as PollControls decides, and Pause holds the member
  // being written right here.
  std::int64_t polled = 0;  // BytesWritten at the last progress
  run.OnProgress = [&](archive::TArcCommon&, std::uint8_t, std::uint8_t) {
    const std::int64_t written = run.BytesWritten();
    const bool stop = PollControls(written - polled);
    polled = written;
    if (run.IsCancelled()) return;
    if (spent() > allowed) {
      over_cap = true;
      run.SetCancelled(true);
    } else if (stop) {
      run.SetCancelled(true);
    }
  };
  const int count = run.Extract();
  run.OnBegin = nullptr;
  run.OnError = nullptr;
  run.OnCorruptZipHeader = nullptr;
  run.OnProgress = nullptr;
  spent_total = spent();
  return count;
}

namespace {

// A self-extractor: its detection reads the module's resources from a file.
bool IsExecutable(const MemberTree::Node& member) {
  return member.data.size() >= 2 && member.data[0] == 'M' && member.data[1] == 'Z';
}

}  // namespace

int SearchEngine::ExtractArchive(std::string& target, std::unique_ptr<MemberTree>& tree) {
  target.clear();
  tree.reset();
  const std::string name = os::NameOf(CurrentFile);
  if (MatchesAny(Capture.NotUnpackMasks, name)) return 0;
  if (Request.ArchivesByMask && !MatchesAny(Capture.ArchiveMasks, name)) return 0;

  os::CurrentDirectoryGuard keep_directory;
  // A level that cannot be made is named in the ErrorList, and the archive
  // is searched as a file.
  auto no_level = [this] {
    AddError(msg::TempFolderUnpack(), ShownPath(*this, CurrentFile));
    return 0;
  };
  const MemberTree::Node* member = CurrentMember;
  // A member written out for a reader that needs a file, in a folder of its
  // own that goes again once the member is unpacked.
  std::string written_folder;
  struct WrittenOut {
    SearchEngine& search;
    std::string& folder;
    ~WrittenOut() {
      if (!folder.empty()) search.RemoveTempFolder(folder);
    }
  } written_out{*this, written_folder};
  try {
    std::unique_ptr<archive::TUnBase> extractor =
        member ? CreateMemoryExtractor(CurrentFile, *member) : CreateExtractor(CurrentFile);
    if (!extractor) return 0;
    if (member) {
      // The other volumes of a set lie beside it in the same level.
      const MemberTree* level = LevelTrees[Depth].get();
      extractor->MemoryNeighbour = [level](const std::string& path, archive::MemoryArchive& bytes) {
        const MemberTree::Node* node = level ? level->Find(path) : nullptr;
        if (!node || node->folder) return false;
        bytes = node->Bytes();
        return true;
      };
    }
    StatusText = CurrentFile + "...";
    UpdateStatus();

    const std::int64_t cap = Capture.UnpackCapBytes;
    const std::int64_t allowed = cap > 0 ? cap - descent_written_ : std::numeric_limits<std::int64_t>::max();
    if (allowed <= 0) {
      // Nested inside an archive that has used up the cap already.
      AddError(msg::UnpackCapExceeded(), CurrentFile);
      return 0;
    }

    // The level's folder is a new one of the run's own (nothing planted in a
    // shared temporary folder can stand in for it). A level that could not be
    // reached again, to be searched and deleted, is never made: it is named
    // in the ErrorList and the archive is searched as a file. A level held in
    // memory is named and refused the same way.
    const std::string parent = Depth == 0 ? TempPath() : TempDirs[Depth] + os::kPathSeparator;
    if (os::PathLength(parent) + std::min(os::PathLength(name), os::kNewFolderNameMax) + kLevelRoom >
        os::kLongestFolderPath)
      return no_level();

    std::int64_t spent = 0;
    bool over_cap = false;
    std::vector<std::string> unwritten;
    int count = 0;
    const bool in_memory = MembersInMemory && !extractor->NeedsArchiveFile() && !(member && IsExecutable(*member)) &&
                           memory_held_ < MemoryBudget;
    if (in_memory) {
      target = NewLevelName(parent, name);
      if (target.empty()) return no_level();
      tree = std::make_unique<MemberTree>(target, MemoryBudget - memory_held_);
      extractor->EntryReceiver = tree.get();
      count = Unpack(*extractor, target, allowed, spent, over_cap, unwritten);
      extractor->EntryReceiver = nullptr;
      if (tree->OutOfMemory()) AddError(msg::OutOfMemory(), ShownPath(*this, CurrentFile));
      if (tree->OverBudget() || tree->OutOfMemory()) {
        // More than memory may hold: unpacked into a folder after all.
        tree.reset();
        target.clear();
        unwritten.clear();
        count = 0;
      }
    }
    if (!tree) {
      if (member) {
        const std::string file = WriteMemberOut(name, written_folder);
        extractor = file.empty() ? nullptr : CreateExtractor(file);
        if (!extractor) return no_level();
      }
      // Below a level held in memory, the folder goes into the temporary folder.
      const std::string real_parent = Depth > 0 && LevelTrees[Depth] ? TempPath() : parent;
      target = os::MakeNewFolder(real_parent, name);
      if (target.empty()) return no_level();
      count = Unpack(*extractor, target, allowed, spent, over_cap, unwritten);
    }
    descent_written_ += spent;
    extractor.reset();
    for (const std::string& path : unwritten) AddError(msg::TempFolderUnpack(), path);
    if (unpack_damaged_) AddError(msg::DamagedArchive(), ShownPath(*this, CurrentFile));

    if (over_cap) {
      if (!tree) RemoveTempFolder(target);
      tree.reset();
      AddError(msg::UnpackCapExceeded(), CurrentFile);
      return 0;
    }
    // A run that wrote no file may still have made folders.
    if (count < 1) {
      if (!tree && os::PathExists(target)) RemoveTempFolder(target);
      tree.reset();
    }
    return count < 0 ? 0 : count;
  } catch (const std::bad_alloc&) {
    // Named, so that the hits it held are not lost without a word.
    if (!tree && !target.empty() && os::PathExists(target)) RemoveTempFolder(target);
    tree.reset();
    AddError(msg::OutOfMemory(), ShownPath(*this, CurrentFile));
    return 0;
  } catch (...) {
    if (!tree && !target.empty() && os::PathExists(target)) RemoveTempFolder(target);
    tree.reset();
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
      if (auto& tree = search_.LevelTrees[d]) {
        search_.ReleaseMemory(tree->Held());
        tree.reset();
      } else {
        search_.RemoveTempFolder(search_.TempDirs[d]);
      }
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
  if (Depth == 0) {
    descent_written_ = 0;
    memory_held_ = 0;
  }
  std::string target;
  std::unique_ptr<MemberTree> tree;
  const int count = ExtractArchive(target, tree);
  if (count < 1) return false;

  const std::string archive_path = CurrentFile;  // the walk below moves CurrentFile on
  ++Depth;
  FilesExtracted += count;
  TempDirs[Depth] = target;
  if (tree) memory_held_ += tree->Held();
  LevelTrees[Depth] = std::move(tree);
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
  if (LevelTrees[Depth]) {
    WalkMemoryFolder(LevelTrees[Depth]->Root(), TempDirs[Depth] + os::kPathSeparator);
  } else {
    WalkFolder(TempDirs[Depth]);
  }
  return true;
}

void SearchEngine::RemoveTempFolder(const std::string& folder) {
  os::CurrentDirectoryGuard keep_directory;
  // A large tree takes a while: Stop and Pause are seen on the way, an entry
  // weighing as much as an unpacked member. Once Stop is pressed (before the
  // deletion or during it) the rest is left to the deferred deletion: a
  // partly written large member alone takes a quarter of a second to go.
  const std::string temp = os::TempFolder();
  const os::TreeDeletion deletion = os::DeleteTreeWithin(temp, folder, [this] { return !PollControls(kFileCost); });
  if (deletion.Interrupted) {
    deferred_deletion_.Add(temp, folder);
    return;
  }
  for (const std::string& left : os::LeftBehind(deletion, folder)) AddError(msg::TempFolderDelete(), left);
}

void SearchEngine::ListUndeleted() {
  for (const std::string& left : deferred_deletion_.TakeUndeleted()) AddError(msg::TempFolderDelete(), left);
}

void SearchEngine::FinishDeletions() {
  deferred_deletion_.Wait();
  ListUndeleted();
}

}  // namespace engine

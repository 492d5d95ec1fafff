// The search engine's run-wide state and the content search of one file.
// The walk, the archive descent and the run driver build on this class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control_poll.h"
#include "engine/deferred_deletion.h"
#include "engine/member_tree.h"
#include "engine/patterns.h"
#include "engine/search_run.h"
#include "engine/search_host.h"
#include "engine/search_request.h"
#include "os/dir_listing.h"

namespace archive {
class TUnBase;
}

namespace engine {

class SearchEngine {
 public:
  explicit SearchEngine(SearchHost& host);

  // Run state.
  bool SearchRunning = false;
  bool StopRequested = false;
  bool PauseRequested = false;
  std::int64_t FilesSeen = 0;
  std::int64_t FilesExamined = 0;
  std::int64_t FilesFound = 0;
  std::int64_t FilesExtracted = 0;
  std::string StatusText;
  // Groups of three lines: message, full path, empty line.
  std::vector<std::string> ErrorList;

  // The request of the current run and its patterns.
  SearchRequest Request;
  PatternSet Patterns;

  // The file being processed.
  std::string CurrentFile;
  double CurrentFileDate = 0;  // local date-time, days since 1899-12-30
  std::string NoteText;

  void AddError(std::string_view message, std::string_view path);

  // Builds the patterns of Request.Query; false when there is nothing to search.
  bool PreparePatterns();

  // Searches one file of `size` bytes (as listed) for the patterns; a match
  // is counted, appended to the result list and possibly shown at once.
  void ScanFile(const std::string& path, std::int64_t size);
  // Searches the text of an RTF file.
  void SearchRtfText(std::string text, std::int64_t size);
  // The text of an RTF file; an empty text (and an error record) when it
  // cannot be read.
  std::string LoadRtfText(const std::string& path);
  // The text of an RTF document in memory (lines joined by CR LF first);
  // "" when Stop is pressed while it is converted.
  std::string RtfTextOf(std::string_view raw);

  // Appends the result row of the current file.
  void AddResult(std::int64_t size);

  SearchHost& Host() { return host_; }

  // --- the walk (folder_walker.cpp) ---
  int Depth = 0;                   // archive nesting of the folder being walked
  bool IncludeSubfolders = false;  // for the root being walked
  bool IncludeRecycled = false;    // for the root being walked
  // Archive descent: per level, the unpacked folder (level 0: the folder of
  // the outermost archive) and the archive's path chain.
  std::vector<std::string> TempDirs = std::vector<std::string>(kMaxDepth + 1);
  std::vector<std::string> ArchivePaths = std::vector<std::string>(kMaxDepth + 1);
  static constexpr int kMaxDepth = 255;

  void WalkFolder(std::string folder);
  // Filters and searches the current file (CurrentFile, CurrentFileDate).
  void ProcessFile(std::int64_t size);
  // Unpacks the current file when it is an archive and searches what came
  // out; false when nothing was unpacked.
  bool DescendIntoArchive(std::int64_t size);
  bool PassesDateFilter(double file_date) const;

  // --- archive descent (archive_descent.cpp) ---
  // Members are unpacked into memory and searched there (no file, no
  // folder) wherever the archive's reader is ours; off: every archive is
  // unpacked into a folder below the temporary folder.
  bool MembersInMemory = true;
  // The member bytes all levels of a descent may hold in memory at once; an
  // archive that would go past it is unpacked into a folder instead.
  static constexpr std::int64_t kMemoryBudget = std::int64_t{64} << 20;
  std::int64_t MemoryBudget = kMemoryBudget;
  // Per level held in memory, its members (null for a level in a folder).
  std::vector<std::unique_ptr<MemberTree>> LevelTrees = std::vector<std::unique_ptr<MemberTree>>(kMaxDepth + 1);
  // A level held in memory is dropped: its bytes no longer count.
  void ReleaseMemory(std::int64_t bytes) { memory_held_ -= bytes; }
  // The extractor for an archive held in memory under the name `path`.
  static std::unique_ptr<archive::TUnBase> CreateMemoryExtractor(const std::string& path,
                                                                 const MemberTree::Node& member);
  // The extractor for the kind of archive `path` is, ready for that archive;
  // nullptr when it is no archive the search unpacks.
  static std::unique_ptr<archive::TUnBase> CreateExtractor(const std::string& path);
  // Unpacks the current file into a new "$" folder below the temporary
  // folder (`target`); the number of files written, 0 when nothing was.
  // `tree` receives the members when they were unpacked into memory.
  int ExtractArchive(std::string& target, std::unique_ptr<MemberTree>& tree);
  // Walks a level held in memory as WalkFolder walks a folder.
  void WalkMemoryFolder(const MemberTree::Node& folder, const std::string& path);
  // A file either walk meets (`member`: its node when it is held in memory):
  // counted as seen, then filtered and searched.
  void VisitFile(std::string path, std::int64_t size, double date, const MemberTree::Node* member);
  // Searches the bytes of a member held in memory.
  void ScanMember(const std::uint8_t* data, std::int64_t size);
  // The member being processed when it is held in memory; null for a file.
  const MemberTree::Node* CurrentMember = nullptr;
  // Deletes an unpacked tree, listing what stays in the ErrorList. Once Stop
  // has been pressed the tree is deleted on a thread of its own, so the run
  // ends at once; what that leaves behind is listed when the run ends (or at
  // the start of the next run, if the deletion is still going on then).
  void RemoveTempFolder(const std::string& folder);
  // Waits until the trees of a stopped run are deleted and lists in the
  // ErrorList what stayed behind.
  void FinishDeletions();
  // The system temporary folder, with a trailing separator.
  static std::string TempPath();

  // --- run control (search_run.cpp) ---
  RunCapture Capture;  // what RunSearch took from Request for this run
  // Starts a run of Request; false (and nothing changed) when the query is empty.
  bool bFindClick();
  void RunSearch();
  void Button6Click();  // Stop
  void bPauseClick();
  void enbl(bool enabled);
  void UpdateStatus();
  // Hands the host its pump (where Stop and Pause arrive) and, while the run
  // is paused, waits there pumping; true when Stop has been pressed.
  bool PumpAndHold();
  // Within a long stretch of work: `bytes` more are done; the host's pump
  // runs (as PumpAndHold) once it is due. True when Stop has been pressed.
  bool PollControls(std::int64_t bytes);

 private:
  void ReportMatch(std::string_view note, std::int64_t size);

  SearchHost& host_;
  ControlPoll poll_;
  std::vector<std::uint8_t> scan_buffer_;
  // Folders the walk stands in, so that a link back up the tree is not entered.
  std::vector<os::FolderId> walk_stack_;
  // What the descent into the current outermost archive has written so far.
  std::int64_t descent_written_ = 0;
  // Member bytes the levels of the descent hold in memory.
  std::int64_t memory_held_ = 0;
  // Runs `run` into `target` (a folder, or the tree set as its receiver)
  // under the cap: the files accepted; what it spent of the cap, whether it
  // went over, and the members it could not write (for the ErrorList).
  int Unpack(archive::TUnBase& run, const std::string& target, std::int64_t allowed, std::int64_t& spent,
             bool& over_cap, std::vector<std::string>& unwritten);
  // Whether the last Unpack found the archive cut or its directory damaged
  // (members may be missing from what it gave).
  bool unpack_damaged_ = false;
  // A name below `parent` for a level's folder, as MakeNewFolder would pick
  // it, with nothing made; "" when none is free.
  std::string NewLevelName(const std::string& parent, const std::string& name) const;
  // Writes the current member out for a reader that needs a file: the
  // file's path in a new folder of its own (`folder`), "" when it cannot be.
  std::string WriteMemberOut(const std::string& name, std::string& folder);
  // Lists in the ErrorList what deletions handed over have left behind.
  void ListUndeleted();

  // Trees a stopped run left to be deleted. The last member: it goes first
  // and waits for its deletions while the rest of the engine still stands.
  DeferredDeletion deferred_deletion_;
};

// True when the first seven bytes mark an RTF document ("{\rtf1\" in either case).
bool HasRtfSignature(const std::uint8_t* data, std::size_t size);

}  // namespace engine

// A search run from the start command to its end message: bFindClick,
// RunSearch, Stop, Pause and the enabling of the commands.
#include "engine/search_run.h"

#include <chrono>
#include <limits>

#include "engine/messages.h"
#include "engine/query.h"
#include "engine/search_engine.h"
#include "os/date_time.h"
#include "os/dir_listing.h"
#include "os/locale_format.h"
#include "os/path.h"

namespace engine {
namespace {

// Each wait while paused lasts this many milliseconds before messages are pumped again, so Pause
// or Stop is noticed within about that long.
constexpr int kPauseStepMs = 20;

// Exact, case-sensitive comparison of the root's tail, so only a root whose last part is RECYCLED
// matches; one ending in a separator does not.
bool EndsWithRecycled(const std::string& root) {
  static const std::string kTail = std::string(1, os::kPathSeparator) + "RECYCLED";
  return root.size() >= kTail.size() && root.compare(root.size() - kTail.size(), kTail.size(), kTail) == 0;
}

}  // namespace

// Only digits after Trim count; any other character, an empty text or more than 18 digits gives 0.
// Eighteen digits stay below the int64 maximum, so the loop cannot overflow: " 250 " gives 250,
// "2.5" gives 0.
std::int64_t KbNumber(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty() || t.size() > 18) return 0;
  std::int64_t value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Zero or negative gives 0; a product beyond the int64 range saturates at its maximum.
std::int64_t KbToBytes(std::int64_t kb) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (kb <= 0) return 0;
  return kb > kMax / 1024 ? kMax : kb * 1024;
}

RunCapture CaptureRequest(const SearchRequest& request) {
  RunCapture c;
  const std::string masks = request.FileMasks.empty() ? std::string("*") : request.FileMasks;
  c.FileMasks = ParseMaskList(masks + ";");
  // Clamped into 1..255: 0 becomes 1, 300 becomes 255.
  c.MaxNesting = request.MaxNesting < 1 ? 1 : (request.MaxNesting > 255 ? 255 : request.MaxNesting);
  // Applied twice, MiB to KiB then KiB to bytes: 1024 MiB becomes 1073741824 bytes, and 0 stays 0,
  // the no-cap value.
  c.UnpackCapBytes = KbToBytes(KbToBytes(request.UnpackCapMb));  // MiB, saturated
  if (request.ArchiveSizeLimitOn) c.ArchiveSizeLimitKb = KbNumber(request.ArchiveSizeLimitText);
  if (request.ExcludeOn) c.ExclusionMasks = ParseMaskList(request.ExclusionMasks + ";");
  if (request.ArchivesByMask) c.ArchiveMasks = ParseMaskList(request.ArchiveMasks + ";");
  c.NotUnpackMasks = ParseMaskList(request.NotUnpackMasks + ";");
  return c;
}

// The stopped or finished wording, then the elapsed time, then a closing parenthesis.
std::string EndMessage(bool stopped, double elapsed_days) {
  return (stopped ? msg::SearchStopped() : msg::SearchFinished()) + os::FormatLongTime(elapsed_days) + ")";
}

void SearchEngine::UpdateStatus() {
  host_.SetPanelText(kPanelExtracted, std::to_string(FilesExtracted));
  host_.SetPanelText(kPanelStatus, StatusText);
}

// False while a run goes: request controls off, Stop and Pause on; true reverses this and shows
// Stop released.
void SearchEngine::enbl(bool enabled) {
  host_.EnableRequestControls(enabled);
  host_.EnableStop(!enabled);
  if (enabled) host_.ShowStopPressed(false);
  host_.EnablePause(!enabled);
}

// Only sets the flag; the walk sees it at its next poll, and it also ends PumpAndHold's pause
// loop.
void SearchEngine::Button6Click() {
  StopRequested = true;
  host_.ShowStopPressed(true);
}

// Ignored outside a run. While paused Stop is disabled, so the run must be resumed before it can
// be stopped.
void SearchEngine::bPauseClick() {
  if (!SearchRunning) return;
  if (PauseRequested) {
    PauseRequested = false;
    host_.ShowPauseGlyph(false);
    host_.EnableStop(true);
    host_.SetScreenCursor(ScreenCursor::Find);
  } else {
    PauseRequested = true;
    host_.ShowPauseGlyph(true);
    host_.EnableStop(false);
    host_.SetScreenCursor(ScreenCursor::Pause);
  }
}

// Restarting the poll makes the next Due count bytes from this point.
bool SearchEngine::PumpAndHold() {
  host_.PumpMessages();
  while (PauseRequested && !StopRequested) {
    host_.Wait(kPauseStepMs);
    host_.PumpMessages();
  }
  poll_.Restart();
  return StopRequested;
}

// The host is pumped only when enough bytes are due; otherwise just the Stop flag is reported.
bool SearchEngine::PollControls(std::int64_t bytes) {
  return poll_.Due(bytes) ? PumpAndHold() : StopRequested;
}

// StopRequested is cleared before the empty check, so even a rejected start forgets an earlier
// Stop. It returns only once RunSearch has ended.
bool SearchEngine::bFindClick() {
  StopRequested = false;
  if (clplus(Request.Query).empty()) return false;
  host_.RecordQuery(Request.Query);
  host_.ClearForNewRun();
  FilesExamined = 0;
  FilesFound = 0;
  host_.DisableNavigation();
  host_.SetPanelText(kPanelFound, "0");
  host_.SetPanelText(kPanelRow, "0");
  host_.SetPanelText(kPanelCaret, "0");
  host_.SetPanelText(kPanelFormat, "");
  host_.SetPanelText(kPanelCodePage, "");
  host_.SetPanelText(kPanelSeen, "..");
  host_.SetPanelText(kPanelExamined, "..");
  host_.SetPanelText(kPanelExtracted, "0");
  host_.SetPanelText(kPanelStatus, msg::SearchInProgress());
  FilesSeen = 0;
  FilesExtracted = 0;
  enbl(false);
  PauseRequested = false;
  SearchRunning = true;
  RunSearch();
  return true;
}

void SearchEngine::RunSearch() {
  // Cleared first, so what an earlier stopped run left behind is listed in this run's errors.
  ErrorList.clear();
  // What an earlier stopped run's deletions left behind since it ended.
  ListUndeleted();
  // The elapsed time comes from a steady clock, so a run over midnight or a
  // clock change still shows how long it took.
  const auto started = std::chrono::steady_clock::now();
  host_.SetScreenCursor(ScreenCursor::Find);

  // Per-run state is reset before any walk: depth, the loop-guard stack, bytes written, the poll
  // and memory held.
  Capture = CaptureRequest(Request);
  Depth = 0;
  walk_stack_.clear();
  descent_written_ = 0;
  poll_.Restart();
  memory_held_ = 0;
  CurrentMember = nullptr;

  // Without patterns no folder is walked, yet the end message and re-enabling still follow.
  if (PreparePatterns()) {
    for (const std::string& root : Request.Folders) {
      if (os::FolderExists(root)) {
        const bool recycled = EndsWithRecycled(root);
        IncludeRecycled = recycled;
        IncludeSubfolders = recycled || Request.Subfolders;
        WalkFolder(root);
      } else {
        AddError(msg::FolderNotFound(), root);
      }
    }
    Patterns = PatternSet{};
  }

  Capture = RunCapture{};
  ListUndeleted();
  host_.SetScreenCursor(ScreenCursor::Default);
  const auto elapsed = std::chrono::steady_clock::now() - started;
  // Milliseconds over 86400000 give a fraction of a day, as FormatLongTime takes: 90 s gives about
  // 0.00104.
  const double elapsed_days =
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 86400000.0;
  host_.SetPanelText(kPanelSeen, std::to_string(FilesSeen));
  host_.SetPanelText(kPanelExamined, std::to_string(FilesExamined));
  if (StopRequested) {
    host_.SetPanelText(kPanelStatus, EndMessage(true, elapsed_days));
  } else {
    host_.SetPanelText(kPanelStatus, EndMessage(false, elapsed_days));
    host_.SoundBeep();
  }
  // Pause is cleared and SearchRunning dropped after the controls return, so a later Pause click
  // is ignored.
  enbl(true);
  PauseRequested = false;
  SearchRunning = false;
}

}  // namespace engine

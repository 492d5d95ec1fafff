// A host that records what the search engine tells it, and a scratch folder
// tree for walks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/search_engine.h"
#include "engine/search_host.h"
#include "os/date_time.h"

namespace walker_test {

class RecordingHost : public engine::SearchHost {
 public:
  std::vector<engine::ResultItem> rows;
  std::map<int, std::string> panels;
  std::vector<std::string> events;  // enabling, cursor, glyph and beep calls in order
  std::int64_t drawn_seen = -1, drawn_examined = -1;
  int pumps = 0, waits = 0, beeps = 0, shown_first = 0;
  std::string viewer_folder;
  std::function<void()> on_pump;
  // Called when a file entry has been counted as seen (before it is filtered).
  std::function<void(std::int64_t)> on_seen;

  void PumpMessages() override {
    ++pumps;
    if (on_pump) on_pump();
  }
  void AddResultRow(const engine::ResultItem& item) override { rows.push_back(item); }
  void ShowFirstResult() override { ++shown_first; }
  void RecordQuery(const std::string& q) override { events.push_back("history:" + q); }
  void ClearForNewRun() override {
    rows.clear();
    events.push_back("clear");
  }
  std::string ViewerExtractFolder() override { return viewer_folder; }
  void SetPanelText(int panel, const std::string& text) override { panels[panel] = text; }
  void DrawCounter(int panel, std::int64_t value) override {
    if (panel == engine::kPanelSeen) {
      drawn_seen = value;
      if (on_seen) on_seen(value);
    } else if (panel == engine::kPanelExamined) {
      drawn_examined = value;
    }
  }
  void EnableRequestControls(bool on) override { events.push_back(on ? "request+" : "request-"); }
  void EnableStop(bool on) override { events.push_back(on ? "stop+" : "stop-"); }
  void EnablePause(bool on) override { events.push_back(on ? "pause+" : "pause-"); }
  void ShowStopPressed(bool on) override { events.push_back(on ? "stop-down" : "stop-up"); }
  void ShowPauseGlyph(bool paused) override { events.push_back(paused ? "iPause1" : "iPause0"); }
  void SetScreenCursor(engine::ScreenCursor c) override {
    events.push_back(c == engine::ScreenCursor::Find    ? "cursor:find"
                     : c == engine::ScreenCursor::Pause ? "cursor:pause"
                                                        : "cursor:default");
  }
  void DisableNavigation() override { events.push_back("nav-"); }
  void EnableNextMatch() override { events.push_back("next-match+"); }
  void EnableNextFile() override { events.push_back("next-file+"); }
  void Wait(int ms) override {
    ++waits;
    events.push_back("wait:" + std::to_string(ms));
  }
  void SoundBeep() override {
    ++beeps;
    events.push_back("beep");
  }

  bool Saw(const std::string& event) const;
  std::vector<std::string> Captions() const;  // sorted
};

// A folder below the temporary folder, removed with its contents.
class ScratchTree {
 public:
  ScratchTree();
  ~ScratchTree();
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  // The root in the platform's narrow form, without a trailing separator.
  const std::string& Root() const { return root_; }
  // `relative` uses '/'; the result is the full path in the platform's form.
  std::string Path(const std::string& relative) const;
  std::string Write(const std::string& relative, const std::string& bytes) const;
  std::string MakeFolder(const std::string& relative) const;
  // Sets the file's modification time to a local date-time.
  void SetModified(const std::string& relative, const os::DateTimeFields& local) const;

 private:
  std::string root_;
};

// A search engine whose one root is a scratch tree of its own, its host
// recording what the runs show.
struct TreeSearch {
  ScratchTree tree;
  RecordingHost host;
  engine::SearchEngine engine{host};
  TreeSearch() { engine.Request.Folders = {tree.Root()}; }
};

// A time of day as the long time format writes it: "H:mm:ss" in the POSIX
// build; on Windows with or without the leading zero of the hour, as the
// locale's pattern says.
std::string LongTime(int hour, int minute, int second);

// The engine's ErrorList as (message, path) pairs; checks the empty third lines.
std::vector<std::pair<std::string, std::string>> ErrorRecords(const engine::SearchEngine& engine);

}  // namespace walker_test

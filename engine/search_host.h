// What the search engine needs from whoever runs it: the main window, the
// command line and the tests each implement this.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace engine {

// One row of the result list.
struct ResultItem {
  std::string Caption;     // "Имя"
  std::string SizeText;    // "Размер"
  std::string DateText;    // "Изменен"
  std::string FolderText;  // "Папка", with trailing separator
  std::string NoteText;    // "Примечания": the encoding of the match
  std::string FullPath;    // the file as found (inside a temporary folder for archive members)
  std::int64_t Size = 0;
  std::string IconPath;    // the file whose small system icon the row shows
};

// The main window's nine status bar panels, left to right. The search
// writes most of them; the viewer writes the row, caret, format and code
// page panels. The window's layout sizes them in this order.
enum StatusPanel : int {
  kPanelFound = 0,      // FilesFound
  kPanelRow = 1,        // the row shown, counted from 1
  kPanelCaret = 2,      // caret line:column, or the hex cursor offset
  kPanelFormat = 3,     // the view format
  kPanelCodePage = 4,   // the display code page
  kPanelSeen = 5,       // FilesSeen
  kPanelExamined = 6,   // FilesExamined
  kPanelExtracted = 7,  // FilesExtracted
  kPanelStatus = 8,     // StatusText, then the end message
};
inline constexpr int kStatusPanelCount = 9;

enum class ScreenCursor { Default, Find, Pause };  // crDefault, CURFIND, CURPAUSE

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Handles pending window messages (Pause and Stop arrive here).
  virtual void PumpMessages() {}
  // Appends a row to the result list.
  virtual void AddResultRow(const ResultItem& item) = 0;
  // Selects the first row and shows it in the viewer.
  virtual void ShowFirstResult() {}

  // --- start of a run ---
  // Records the raw query in the query box's history.
  virtual void RecordQuery(const std::string& raw_query) {}
  // Clears the result list, the viewer and its extraction folder.
  virtual void ClearForNewRun() {}
  // The folder the viewer last extracted a file into ("" when none); the
  // walk never enters it.
  virtual std::string ViewerExtractFolder() { return {}; }

  // --- status bar ---
  virtual void SetPanelText(int panel, const std::string& text) {}
  // Draws a counter centred on its panel without setting the panel's text.
  virtual void DrawCounter(int panel, std::int64_t value) {}

  // --- commands ---
  // The commands of the request: start, folder selection, query box, the
  // option menu items.
  virtual void EnableRequestControls(bool enabled) {}
  virtual void EnableStop(bool enabled) {}   // bStop, Stop1
  virtual void EnablePause(bool enabled) {}  // bPause
  virtual void ShowStopPressed(bool pressed) {}
  virtual void ShowPauseGlyph(bool paused) {}  // iPause1 when paused, iPause0 otherwise
  virtual void SetScreenCursor(ScreenCursor cursor) {}
  // Previous/next file and next/previous match.
  virtual void DisableNavigation() {}
  virtual void EnableNextMatch() {}  // bFindN, Next2
  virtual void EnableNextFile() {}   // bFD, mFD

  // --- platform ---
  virtual void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  virtual void SoundBeep() {}
};

}  // namespace engine

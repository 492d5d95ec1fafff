// The search engine's run-wide state and the content search of one file.
// The walk, the archive descent and the run driver build on this class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/patterns.h"
#include "engine/search_host.h"
#include "engine/search_request.h"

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

  // Appends the result row of the current file.
  void AddResult(std::int64_t size);

  SearchHost& Host() { return host_; }

 private:
  void ReportMatch(std::string_view note, std::int64_t size);

  SearchHost& host_;
  std::vector<std::uint8_t> scan_buffer_;
};

// True when the first seven bytes mark an RTF document ("{\rtf1\" in either case).
bool HasRtfSignature(const std::uint8_t* data, std::size_t size);

}  // namespace engine

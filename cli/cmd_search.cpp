// lorvex-cli search --query Q FOLDER... [OPTIONS] (cli/help_text.cpp
// describes every option).
//
// Prints one row per hit (name, size, date, folder, note, separated by TABs),
// then the counters and the end message; the error records go to stderr.
// Ctrl+C stops the run as the Stop command does. Exit status: 0 when
// something was found, 1 when nothing was, 2 on a usage error, 130 when
// stopped.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "cli/query_arg.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/match_options.h"
#include "cli/output.h"
#include "engine/search_engine.h"
#include "os/date_time.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
  g_interrupted = 1;
  // A second Ctrl+C ends the program at once.
  std::signal(SIGINT, SIG_DFL);
}

class ConsoleHost : public engine::SearchHost {
 public:
  engine::SearchEngine* search = nullptr;
  std::string end_message;

  void PumpMessages() override {
    if (g_interrupted && search && !search->StopRequested) search->Button6Click();
  }
  void AddResultRow(const engine::ResultItem& item) override {
    cli::PrintLine(item.Caption + "\t" + cli::ToOutput(item.SizeText) + "\t" + cli::ToOutput(item.DateText) +
                   "\t" + item.FolderText + "\t" + cli::ToOutput(item.NoteText));
  }
  void SetPanelText(int panel, const std::string& text) override {
    if (panel == engine::kPanelStatus) end_message = text;
  }
};

bool ParseNumber(const char* text, std::int64_t& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

// "YYYY-MM-DD[ HH:MM[:SS]]" (or a "T" between) or "DD.MM.YYYY[ HH:MM[:SS]]".
// A date without a time means the start of the day, or its last second for
// the end of a range.
bool ParseDate(const std::string& text, bool end_of_day, double& out) {
  os::DateTimeFields f;
  int a = 0, b = 0, c = 0, h = -1, m = 0, s = 0;
  char sep1 = 0, sep2 = 0;
  int n = std::sscanf(text.c_str(), "%d%c%d%c%d", &a, &sep1, &b, &sep2, &c);
  if (n != 5 || sep1 != sep2) return false;
  if (sep1 == '-') {
    f.year = a, f.month = b, f.day = c;
  } else if (sep1 == '.') {
    f.day = a, f.month = b, f.year = c;
  } else {
    return false;
  }
  const std::size_t time_at = text.find_first_of(" T");
  if (time_at != std::string::npos) {
    const int got = std::sscanf(text.c_str() + time_at + 1, "%d:%d:%d", &h, &m, &s);
    if (got < 2) return false;
  }
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.year < 1601) return false;
  if (h < 0) {
    h = end_of_day ? 23 : 0;
    m = end_of_day ? 59 : 0;
    s = end_of_day ? 59 : 0;
  }
  if (h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  f.hour = h, f.minute = m, f.second = s;
  out = os::EncodeDateTime(f);
  return true;
}

int Usage() {
  cli::Write(stderr, cli::CommandHelp("search"));
  return 2;
}

}  // namespace

int RunSearchCommand(int argc, char** argv) {
  ConsoleHost host;
  engine::SearchEngine search(host);
  host.search = &search;
  engine::SearchRequest& request = search.Request;
  request.Subfolders = false;
  bool have_query = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--query" && has_value) {
      request.Query = argv[++i];  // UTF-8, as the engine takes it
      have_query = true;
    } else if (arg == "--subdirs") {
      request.Subfolders = true;
    } else if (arg == "--mask" && has_value) {
      request.FileMasks = argv[++i];  // matched against names in the platform's form
    } else if (arg == "--exclude" && has_value) {
      request.ExcludeOn = true;
      request.ExclusionMasks = argv[++i];
    } else if (arg == "--min" && has_value) {
      request.MinSizeOn = true;
      if (!ParseNumber(argv[++i], request.MinSizeKb)) return Usage();
    } else if (arg == "--max" && has_value) {
      request.MaxSizeOn = true;
      if (!ParseNumber(argv[++i], request.MaxSizeKb)) return Usage();
    } else if (arg == "--days" && has_value) {
      std::int64_t days = 0;
      if (!ParseNumber(argv[++i], days) || days < 1 || days > 365) return Usage();
      request.DateMode = engine::DateFilterMode::LastDays;
      request.Days = static_cast<int>(days);
    } else if (arg == "--between" && i + 2 < argc) {
      request.DateMode = engine::DateFilterMode::Between;
      if (!ParseDate(argv[i + 1], false, request.DateFrom) || !ParseDate(argv[i + 2], true, request.DateTo))
        return Usage();
      i += 2;
    } else if (arg == "--archives") {
      request.Archives = true;
    } else if (arg == "--depth" && has_value) {
      std::int64_t depth = 0;
      if (!ParseNumber(argv[++i], depth) || depth < 1 || depth > 255) return Usage();
      request.MaxNesting = static_cast<int>(depth);
    } else if (arg == "--arc-mask" && has_value) {
      request.ArchivesByMask = true;
      request.ArchiveMasks = argv[++i];
    } else if (arg == "--no-unpack" && has_value) {
      request.NotUnpackMasks = argv[++i];
    } else if (arg == "--arc-max" && has_value) {
      std::int64_t kb = 0;
      if (!ParseNumber(argv[++i], kb) || kb < 1) return Usage();
      request.ArchiveSizeLimitOn = true;
      request.ArchiveSizeLimitText = std::to_string(kb);
    } else if (arg == "--unpack-cap" && has_value) {
      if (!ParseNumber(argv[++i], request.UnpackCapMb)) return Usage();
    } else if (auto taken = cli::TakeMatchOption(argc, argv, i, request); taken != cli::OptionResult::NotMine) {
      if (taken == cli::OptionResult::Bad) return Usage();
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      request.Folders.push_back(arg);
    }
  }
  if (!have_query || request.Folders.empty()) return Usage();
  if (!cli::QueryFitsChosenPages(request)) return 2;
  if (request.DateMode == engine::DateFilterMode::Between && request.DateFrom > request.DateTo) return Usage();

  g_interrupted = 0;
  auto previous = std::signal(SIGINT, OnInterrupt);
  const bool started = search.bFindClick();
  std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
  if (!started) {
    cli::Write(stderr, "nothing to search for: the query is empty\n");
    return 2;
  }
  cli::PrintLine(cli::ToOutput(cli::CountersLine(search.FilesFound, search.FilesSeen, search.FilesExamined,
                                                 search.FilesExtracted)));
  cli::PrintLine(cli::ToOutput(host.end_message));
  std::fflush(stdout);
  // A stopped run may still be deleting its unpacked trees.
  search.FinishDeletions();
  // Records of three lines: message, path, empty line.
  for (std::size_t i = 0; i + 1 < search.ErrorList.size(); i += 3)
    cli::Print(stderr, "%s %s\n", cli::ToOutput(search.ErrorList[i]).c_str(), search.ErrorList[i + 1].c_str());
  if (search.StopRequested) return 130;
  return search.FilesFound > 0 ? 0 : 1;
}

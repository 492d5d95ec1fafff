// lorvex-cli scan --query Q [--cp win,oem,koi,iso,uni,utf8] [--case] [--text-only] [--rtf] FILE...
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "cli/query_arg.h"
#include "cli/commands.h"
#include "cli/match_options.h"
#include "cli/output.h"
#include "engine/messages.h"
#include "engine/search_engine.h"
#include "os/file.h"

namespace {

// Each hit becomes one line: the full path as it is, a TAB, then the note converted from
// Windows-1251 to UTF-8.
struct PrintingHost : engine::SearchHost {
  void AddResultRow(const engine::ResultItem& item) override {
    cli::PrintLine(item.FullPath + "\t" + cli::ToOutput(item.NoteText));
  }
};

int Usage() {
  cli::Write(stderr, "usage: lorvex-cli scan --query Q [--cp win,oem,koi,iso,uni,utf8] [--case] [--text-only] [--rtf] FILE...\n");
  return 2;
}

}  // namespace

int RunScanCommand(int argc, char** argv) {
  PrintingHost host;
  engine::SearchEngine search(host);
  auto& request = search.Request;
  // All six code pages start on; a --cp option, handled by TakeMatchOption, can narrow them.
  request.Pages = engine::CodePageChoice{true, true, true, true, true, true};
  std::vector<std::string> files;
  bool have_query = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--query" && i + 1 < argc) {
      request.Query = argv[++i];  // UTF-8, as the engine takes it
      have_query = true;
    } else if (auto taken = cli::TakeMatchOption(argc, argv, i, request); taken != cli::OptionResult::NotMine) {
      if (taken == cli::OptionResult::Bad) return Usage();
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (!have_query || files.empty()) return Usage();
  if (!cli::QueryFitsChosenPages(request)) return 2;
  // Patterns are prepared once for every file; a failure gives status 1.
  if (!search.PreparePatterns()) return 1;
  for (const auto& path : files) {
    // The size through os/: the path is in the ANSI code page on Windows.
    std::int64_t size = -1;
    {
      os::InputFile file;
      if (file.Open(path)) size = file.Size();
    }
    // A file that cannot be opened is recorded in ErrorList and skipped; an empty file is skipped
    // with no record.
    if (size < 0) {
      search.AddError(engine::msg::OpenForSearch(), path);
      continue;
    }
    if (size == 0) continue;
    search.CurrentFile = path;
    search.ScanFile(path, size);
  }
  // ErrorList keeps three lines per record, so i steps by 3, and the i + 1 bound keeps the path
  // line in range.
  for (std::size_t i = 0; i + 1 < search.ErrorList.size(); i += 3)
    cli::Print(stderr, "%s %s\n", cli::ToOutput(search.ErrorList[i]).c_str(), search.ErrorList[i + 1].c_str());
  // Status 0 only when a file matched; otherwise 1, even when every file failed to open.
  return search.FilesFound > 0 ? 0 : 1;
}

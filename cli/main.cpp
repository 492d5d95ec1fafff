// lorvex-cli: the search and archive engines without a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/external/external_libraries.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "cli/query_arg.h"
#include "lorvex_version.h"
#include "os/command_line.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
};

// One line per subcommand.
const Command kCommands[] = {
    {"scan", RunScanCommand},
    {"search", RunSearchCommand},
    {"detect", RunDetectCommand},
    {"list", RunListCommand},
    {"extract", RunExtractCommand},
};

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

int Usage() {
  cli::Write(stderr, cli::GeneralHelp());
  return 2;
}

// Every command that takes --query gets it checked here: it must be text.
bool QueriesFit(int argc, char** argv) {
  for (int i = cli::kCommandArgOffset; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--query") == 0) {
      if (!cli::QueryIsUtf8(argv[i + 1])) return false;
      ++i;
    }
  return true;
}

}  // namespace

int main(int argc, char** ansi_argv) {
  // Every argument as UTF-8 from here on, as the engine takes paths, masks and the query.
  std::vector<std::string> args = os::CommandLineArguments(argc, ansi_argv);
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(args.size());
  char** argv = pointers.data();
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--version") == 0) {
    cli::Print(stdout, "lorvex-cli %s\n", LORVEX_VERSION);
    return 0;
  }
  if (IsHelp(argv[1]) || std::strcmp(argv[1], "help") == 0) {
    const char* text = argc > 2 ? cli::CommandHelp(argv[2]) : nullptr;
    cli::Write(stdout, text ? text : cli::GeneralHelp());
    return 0;
  }
  for (const auto& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    for (int i = cli::kCommandArgOffset; i < argc; ++i) {
      if (std::strcmp(argv[i], "--query") == 0) {
        ++i;  // a query may be any text
        continue;
      }
      if (IsHelp(argv[i])) {
        cli::Write(stdout, cli::CommandHelp(c.name));
        return 0;
      }
    }
    if (!QueriesFit(argc, argv)) {
      cli::Write(stderr, cli::kQueryRefusal);
      return 2;
    }
    // The archive libraries are loaded as the programs load them; a missing
    // one shows up as its message when such an archive is extracted.
    archive::ExternalLibrariesScope archive_libraries;
    return c.run(argc - cli::kCommandArgOffset, argv + cli::kCommandArgOffset);
  }
  return Usage();
}

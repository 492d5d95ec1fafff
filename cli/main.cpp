// lorvex-cli: the search and archive engines without a window.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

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

int Usage() {
  std::fputs("usage: lorvex-cli COMMAND [ARGS...]\ncommands:", stderr);
  for (const auto& c : kCommands) std::fprintf(stderr, " %s", c.name);
  std::fputc('\n', stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const auto& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  return Usage();
}

// lorvex-cli detect FILE...: the archive kind of each file and where the
// archive starts inside it.
#include <cstdio>
#include <string>

#include "archive/arc_lister.h"
#include "cli/commands.h"
#include "cli/output.h"

int RunDetectCommand(int argc, char** argv) {
  if (argc < 1) {
    cli::Write(stderr, "usage: lorvex-cli detect FILE...\n");
    return 2;
  }
  for (int i = 0; i < argc; ++i) {
    archive::TArcLister lister;
    lister.SetArchiveFile(argv[i]);
    cli::Print(stdout, "%s\t%lld\t%s\n", archive::ArcTypeName(lister.ArcType()),
                static_cast<long long>(lister.Detection().archive_start), argv[i]);
  }
  return 0;
}

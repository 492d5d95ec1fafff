// lorvex-cli extract ARCHIVE DIR [--mask M] [--no-dirs] [--skip-existing]:
// extracts through the extractor of the archive's kind and prints the count
// and every error message with its id.
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "archive/messages.h"
#include "cli/commands.h"

int RunExtractCommand(int argc, char** argv) {
  std::string path, dir, mask = "*.*";
  bool no_dirs = false, skip_existing = false, bad = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mask") == 0 && i + 1 < argc)
      mask = argv[++i];
    else if (std::strcmp(argv[i], "--no-dirs") == 0)
      no_dirs = true;
    else if (std::strcmp(argv[i], "--skip-existing") == 0)
      skip_existing = true;
    else if (path.empty())
      path = argv[i];
    else if (dir.empty())
      dir = argv[i];
    else
      bad = true;
  }
  if (bad || path.empty() || dir.empty()) {
    std::fputs("usage: lorvex-cli extract ARCHIVE DIR [--mask M] [--no-dirs] [--skip-existing]\n", stderr);
    return 2;
  }
  archive::TArcLister lister;
  lister.SetArchiveFile(path);
  auto extractor = archive::CreateExtractor(lister.ArcType());
  if (!extractor) {
    std::fprintf(stderr, "%s: no extractor for %s\n", path.c_str(), archive::ArcTypeName(lister.ArcType()));
    return 1;
  }
  archive::CopyDetection(lister, *extractor);
  extractor->SetArchiveFile(lister.ArchiveFile());
  extractor->SetExtractDir(dir);
  extractor->FileSpec = {mask};
  extractor->UseStoredDirs = !no_dirs;
  extractor->CreateStoredDirs = !no_dirs;
  extractor->OverwriteMode = skip_existing ? archive::omSkip : archive::omOverwrite;
  extractor->ConfirmOverwrites = false;
  int errors = 0;
  extractor->OnError = [&errors](archive::TArcCommon&, const std::string& file, const std::string& ext,
                                 const std::string&, int id) {
    ++errors;
    std::fprintf(stderr, "error %d: %s: %s%s%s\n", id, archive::MessageText(id), file.c_str(),
                 ext.empty() ? "" : " ", ext.c_str());
  };
  const int count = extractor->Extract();
  std::printf("extracted: %d\n", count);
  return errors ? 1 : 0;
}

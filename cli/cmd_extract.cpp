// lorvex-cli extract ARCHIVE DIR [--mask M] [--no-dirs] [--skip-existing]:
// extracts through the extractor of the archive's kind and prints the count
// and every error message with its id. A GZIP or compress file that holds a
// TAR is unpacked to the TAR's files, as "tar -xzf" does (gzip_tar.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/extractors.h"
#include "archive/messages.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/gzip_tar.h"
#include "cli/output.h"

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
    cli::Write(stderr, cli::CommandHelp("extract"));
    return 2;
  }
  archive::TArcType type = archive::atNA;
  if (!archive::OpenExtractor(path, {}, &type)) {
    cli::Print(stderr, "%s: no extractor for %s\n", path.c_str(), archive::ArcTypeName(type));
    return 1;
  }
  int errors = 0;
  auto report = [&errors](archive::TArcCommon&, const std::string& file, const std::string& ext,
                          const std::string&, int id) {
    ++errors;
    cli::Print(stderr, "error %d: %s: %s%s%s\n", id, archive::MessageText(id), file.c_str(),
                 ext.empty() ? "" : " ", ext.c_str());
  };
  auto make = [&](const std::string& into) {
    auto extractor = archive::OpenExtractor(path);
    if (!extractor) return extractor;
    extractor->SetExtractDir(into);
    extractor->FileSpec = {mask};
    extractor->UseStoredDirs = !no_dirs;
    extractor->CreateStoredDirs = !no_dirs;
    extractor->OverwriteMode = skip_existing ? archive::omSkip : archive::omOverwrite;
    extractor->ConfirmOverwrites = false;
    // A GZIP member that is a TAR is no error here (see UnpackGzipTar).
    extractor->OnNestedTarFile = [](archive::TArcCommon&, const std::string&, bool& untar) { untar = false; };
    return extractor;
  };
  int count = -1;
  if (type == archive::atGZip) {
    cli::ExtractSettings settings{dir, mask, no_dirs, skip_existing};
    count = cli::UnpackGzipTar(make, settings, report);
    if (count == cli::kTarNotUnpacked) return 1;
  }
  if (count == cli::kNoTar) {
    auto extractor = make(dir);
    if (!extractor) {
      cli::Print(stderr, "%s: no extractor for %s\n", path.c_str(), archive::ArcTypeName(type));
      return 1;
    }
    extractor->OnError = report;
    extractor->Extract();
    // Only what was written whole and passed its check is counted.
    count = extractor->CompletedCount();
  }
  cli::Print(stdout, "extracted: %d\n", count);
  return errors ? 1 : 0;
}

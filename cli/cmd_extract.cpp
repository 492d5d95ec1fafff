// lorvex-cli extract ARCHIVE DIR [--mask M] [--no-dirs] [--skip-existing]:
// extracts through the extractor of the archive's kind and prints the count
// and every error message with its id. A GZIP or compress file that holds a
// TAR is unpacked to the TAR's files, as "tar -xzf" does.
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "archive/messages.h"
#include "archive/tar/un_tar.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "os/fs_write.h"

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
  archive::TArcLister lister;
  lister.SetArchiveFile(path);
  auto extractor = archive::CreateExtractor(lister.ArcType());
  if (!extractor) {
    cli::Print(stderr, "%s: no extractor for %s\n", path.c_str(), archive::ArcTypeName(lister.ArcType()));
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
    cli::Print(stderr, "error %d: %s: %s%s%s\n", id, archive::MessageText(id), file.c_str(),
                 ext.empty() ? "" : " ", ext.c_str());
  };
  // A GZIP file holding a TAR is written as the .tar (the reader calls its
  // nested-TAR event for it, which is no error); that TAR is then unpacked
  // with the same settings and removed, so the user gets the TAR's files.
  std::string written_tar;
  extractor->OnNestedTarFile = [&written_tar](archive::TArcCommon&, const std::string& file, bool& untar) {
    if (written_tar.empty()) written_tar = file;
    untar = false;
  };
  int count = extractor->Extract();
  if (!written_tar.empty() && count > 0) {
    archive::TArcLister probe;
    probe.SetArchiveFile(written_tar);
    if (probe.ArcType() == archive::atTar) {
      archive::TUnTar tar;
      tar.SetArchiveFile(written_tar);
      tar.SetExtractDir(dir);
      tar.FileSpec = {mask};
      tar.UseStoredDirs = !no_dirs;
      tar.CreateStoredDirs = !no_dirs;
      tar.OverwriteMode = extractor->OverwriteMode;
      tar.ConfirmOverwrites = false;
      tar.OnError = extractor->OnError;
      count = tar.Extract();
      if (!os::DeleteFileAt(written_tar)) {
        ++errors;
        cli::Print(stderr, "cannot remove the unpacked TAR %s\n", written_tar.c_str());
      }
    }
  }
  cli::Print(stdout, "extracted: %d\n", count);
  return errors ? 1 : 0;
}

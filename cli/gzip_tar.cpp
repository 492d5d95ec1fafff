#include "cli/gzip_tar.h"

#include <cstdio>
#include <vector>

#include "archive/arc_lister.h"
#include "archive/tar/un_tar.h"
#include "cli/output.h"
#include "os/delete_tree.h"
#include "os/fs_write.h"
#include "os/new_folder.h"
#include "os/temp_folder.h"

namespace cli {

namespace {

struct Report {
  std::string file, ext, text;
  int id;
};

// Takes an entry's data and keeps none of it: nothing is made anywhere.
class DiscardingReceiver final : public archive::TEntryReceiver {
 public:
  std::uint32_t AttributesAt(const std::string&) const override { return os::kAttrInvalid; }
  bool MakeFolder(const std::string&) override { return true; }
  bool Open(const std::string&, std::int64_t) override { return true; }
  bool Write(const std::uint8_t*, std::size_t) override { return true; }
  void Finish(std::uint32_t, std::uint32_t) override {}
  void Settle(bool) override {}
};

// Whether the file's member begins as a TAR, read without writing a byte.
bool HoldsTar(const MakeExtractor& make, const std::string& into) {
  std::unique_ptr<archive::TUnBase> gzip = make(into);
  if (!gzip) return false;
  DiscardingReceiver nowhere;
  gzip->EntryReceiver = &nowhere;
  bool tar = false;
  gzip->OnNestedTarFile = [&tar](archive::TArcCommon&, const std::string&, bool& untar) {
    tar = true;
    untar = false;
  };
  archive::TUnBase& run = *gzip;
  gzip->OnProgress = [&run](archive::TArcCommon&, std::uint8_t, std::uint8_t) {
    if (run.BytesWritten() > 0) run.SetCancelled(true);
  };
  gzip->Extract();
  return tar;
}

}  // namespace

int UnpackGzipTar(const MakeExtractor& make, const ExtractSettings& settings,
                  const archive::TErrorEvent& report) {
  const std::string staging = os::MakeNewFolder(os::TempFolder(), "lorvex-cli-tar");
  if (staging.empty()) {
    // The TAR cannot be put aside: it is never written in the folder, where
    // it would take the place of a file of its name.
    if (!HoldsTar(make, settings.dir)) return kNoTar;
    cli::Print(stderr, "cannot make a temporary folder in %s\n", os::TempFolder().c_str());
    return kTarNotUnpacked;
  }
  std::unique_ptr<archive::TUnBase> gzip = make(staging);
  // The first block written says whether the member is a TAR: a run that is
  // not is given up there, and the caller extracts the file as it is.
  std::string tar_file;
  std::vector<Report> reports;
  gzip->OnNestedTarFile = [&tar_file](archive::TArcCommon&, const std::string& file, bool& untar) {
    if (tar_file.empty()) tar_file = file;
    untar = false;
  };
  archive::TUnBase& run = *gzip;
  gzip->OnProgress = [&](archive::TArcCommon&, std::uint8_t, std::uint8_t) {
    if (tar_file.empty() && run.BytesWritten() > 0) run.SetCancelled(true);
  };
  gzip->OnError = [&reports](archive::TArcCommon&, const std::string& file, const std::string& ext,
                             const std::string& text, int id) { reports.push_back({file, ext, text, id}); };
  gzip->Extract();
  int count = kNoTar;
  archive::TArcLister probe;
  if (!tar_file.empty()) probe.SetArchiveFile(tar_file);
  if (!tar_file.empty() && probe.ArcType() == archive::atTar) {
    for (const Report& r : reports) report(*gzip, r.file, r.ext, r.text, r.id);
    archive::TUnTar tar;
    tar.SetArchiveFile(tar_file);
    tar.SetExtractDir(settings.dir);
    tar.FileSpec = {settings.mask};
    tar.UseStoredDirs = !settings.no_dirs;
    tar.CreateStoredDirs = !settings.no_dirs;
    tar.OverwriteMode = settings.skip_existing ? archive::omSkip : archive::omOverwrite;
    tar.ConfirmOverwrites = false;
    tar.OnError = report;
    tar.Extract();
    count = tar.CompletedCount();
  }
  gzip.reset();
  const os::TreeDeletion deletion = os::DeleteTempTree(staging);
  if (deletion.Refused || !deletion.Undeleted.empty())
    cli::Print(stderr, "cannot remove the temporary folder %s\n", staging.c_str());
  return count;
}

}  // namespace cli

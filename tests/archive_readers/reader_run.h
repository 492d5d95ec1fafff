// Runs an extractor over a fixture into a fresh folder and records what its
// events reported.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/arc_lister.h"
#include "archive/extractors.h"
#include "archive/un_base.h"
#include "os/fs_write.h"
#include "tests/support/host_path.h"

namespace readers_test {

struct RunResult {
  int count = 0;
  std::vector<int> errors;                  // OnError ids
  std::map<std::string, bool> verdicts;     // OnEnd: entry name -> CRC pass
};

// A new empty folder below the system temporary folder, removed on destruction.
class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    static const unsigned run = std::random_device{}();
    path_ = host_path::TempBelow("lv_readers_" + std::to_string(run) + "_" + std::to_string(++serial));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Dir() const { return host_path::ToNarrow(path_) + os::kPathSeparator; }
  // A file below the folder, "/" separated in `rel`.
  std::string File(const std::string& rel) const {
    std::string r = rel;
    for (char& c : r)
      if (c == '/') c = os::kPathSeparator;
    return Dir() + r;
  }

 private:
  std::filesystem::path path_;
};

// Sets the events and properties the tests watch, then extracts everything
// ("*.*") into `dir`.
inline RunResult ExtractAll(archive::TUnBase& x, const std::string& archive_path, const std::string& dir,
                            bool watch_end = true) {
  RunResult r;
  x.SetArchiveFile(archive_path);
  x.FileSpec = {"*.*"};
  x.SetExtractDir(dir);
  x.OnError = [&r](archive::TArcCommon&, const std::string&, const std::string&, const std::string&,
                   int id) { r.errors.push_back(id); };
  if (watch_end)
    x.OnEnd = [&r](archive::TArcCommon&, const std::string& name, bool pass) { r.verdicts[name] = pass; };
  r.count = x.Extract();
  return r;
}

inline std::unique_ptr<archive::TUnBase> ExtractorFor(const std::string& path) {
  archive::TArcLister lister;
  lister.SetArchiveFile(path);
  return archive::CreateExtractor(lister.ArcType());
}

}  // namespace readers_test

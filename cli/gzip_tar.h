// A GZIP or compress file that holds a TAR, unpacked as "tar -xzf" does: only
// the TAR's members reach the folder; the TAR itself is written into a new
// folder of the run's own below the temporary folder and goes with it, so it
// never takes the place of (or removes) a user's file of its name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "archive/arc_common.h"
#include "archive/un_base.h"

namespace cli {

struct ExtractSettings {
  std::string dir;
  std::string mask = "*.*";
  bool no_dirs = false;
  bool skip_existing = false;
};

// An extractor of the file, set up to extract into `into`.
using MakeExtractor = std::function<std::unique_ptr<archive::TUnBase>(const std::string& into)>;

// What UnpackGzipTar gives besides a count: the file holds no TAR (nothing
// was written below settings.dir and the caller extracts the file as it
// is), or it holds one that could not be put aside (nothing was written, and
// the run has failed).
constexpr int kNoTar = -1;
constexpr int kTarNotUnpacked = -2;

// The TAR members written whole below settings.dir, or one of the two
// values above. Errors go to `report`.
int UnpackGzipTar(const MakeExtractor& make, const ExtractSettings& settings,
                  const archive::TErrorEvent& report);

}  // namespace cli

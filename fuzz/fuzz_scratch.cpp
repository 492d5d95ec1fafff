/*
 * Keeps one scratch folder per process, named by the process id under the system temporary folder
 * and made on first use by State. Prepare empties that folder, makes out/ again and writes the
 * input as input plus the given extension. ExtractConfined points a reader at that file and at
 * out/, extracts, then calls CheckConfined, which aborts when root holds anything else. Prepare
 * has to run before each extraction, so that files left by the previous input are gone.
 */
#include "fuzz/fuzz_scratch.h"

#include "archive/un_base.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// An empty root marks the first call; out is derived from root, so both are set together and only
// once.
Scratch& State() {
  static Scratch s;
  if (s.root.empty()) {
    s.root = (fs::temp_directory_path() / ("lorvex-fuzz-" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(s.root);
    s.out = s.root + "out/";
  }
  return s;
}

}  // namespace

const Scratch& Prepare(const std::uint8_t* data, std::size_t size, const char* extension) {
  Scratch& s = State();
  std::error_code ec;
  // Errors go into ec, so an entry that vanishes or cannot be removed does not throw. This also
  // removes the previous archive and out/.
  for (const auto& entry : fs::directory_iterator(s.root, ec)) fs::remove_all(entry.path(), ec);
  fs::create_directories(s.out, ec);
  s.archive = s.root + "input" + extension;
  std::ofstream(s.archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return s;
}

void CheckConfined() {
  Scratch& s = State();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.root, ec)) {
    const std::string p = entry.path().string();
    // Paths from the listing carry no trailing '/', while out does, hence the appended '/'.
    if (p == s.archive || p + "/" == s.out) continue;
    std::fprintf(stderr, "written outside the extraction folder: %s\n", p.c_str());
    std::abort();
  }
}

void ExtractConfined(archive::TUnBase& reader, const Scratch& s, bool cap_output) {
  reader.SetArchiveFile(s.archive);
  reader.FileSpec = {"*.*"};
  reader.SetExtractDir(s.out);
  reader.CreateStoredDirs = true;
  int blocks = 0;
  if (cap_output) {
    // Counts progress calls; from the 401st call on, the reader is told to cancel.
    reader.OnProgress = [&blocks](archive::TArcCommon& sender, std::uint8_t, std::uint8_t) {
      if (++blocks > 400) sender.SetCancelled(true);
    };
  }
  reader.Extract();
  CheckConfined();
}

}  // namespace fuzz

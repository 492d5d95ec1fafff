// The walk of RAR block headers (both layouts) that decides what the RAR
// library is asked to extract, and the listing built on it.
#include "archive/arc_lister.h"
#include "archive/external/rar_headers.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".rar");
  archive::TFileStream32 in;
  if (!in.Open(s.archive)) return 0;
  int files = 0;
  archive::WalkRarHeaders(in, 0, [&](const archive::RarFileHeader& h) {
    if (h.name.size() > (1u << 15)) __builtin_trap();  // 4096 stored bytes at most, as UTF-8
    return ++files < 10000;
  });
  archive::TArcLister lister;
  lister.SetArchiveFile(s.archive);
  lister.List();
  return 0;
}

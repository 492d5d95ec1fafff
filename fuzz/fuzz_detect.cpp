// Detection of arbitrary bytes, plain and as a ".jar" file.
#include "archive/detect.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, size % 2 ? ".jar" : ".bin");
  archive::DetectResult r = archive::DetectArchive(s.archive);
  // An archive found starts inside the file.
  if (r.type < 0 || r.type >= archive::kArcTypeCount || r.archive_start < 0 ||
      (r.type != archive::atNA && r.archive_start >= r.file_size))
    __builtin_trap();
  (void)archive::VolumeNumberFromName(s.archive, 0);
  return 0;
}

// Detection of arbitrary bytes, plain and as a ".jar" file.
#include "archive/detect.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, size % 2 ? ".jar" : ".bin");
  archive::DetectResult r = archive::DetectArchive(s.archive);
  // The 0xB7 words name a self-extractor whose archive starts at a fixed
  // offset, which a short file does not reach; the readers find nothing there.
  const bool fixed_start = r.type == archive::atArcExe && r.archive_start == 7717;
  if (r.type < 0 || r.type >= archive::kArcTypeCount || r.archive_start < 0 ||
      (r.archive_start > r.file_size && !fixed_start))
    __builtin_trap();
  (void)archive::VolumeNumberFromName(s.archive, 0);
  return 0;
}

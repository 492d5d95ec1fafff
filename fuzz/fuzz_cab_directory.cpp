// Our own reading of a cabinet's records (checked before the cabinet library
// sees anything) on arbitrary bytes.
#include "archive/arc_stream.h"
#include "archive/external/cab_directory.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".cab");
  archive::TFileStream32 in;
  if (!in.Open(s.archive)) return 0;
  archive::CabDirectory d;
  archive::ReadCabDirectory(in, d);
  if (d.files.size() > 65535) __builtin_trap();
  return 0;
}

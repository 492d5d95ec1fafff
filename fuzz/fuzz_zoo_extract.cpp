// TUnZoo extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/zoo/un_zoo.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".zoo");
  archive::TUnZoo reader;
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}

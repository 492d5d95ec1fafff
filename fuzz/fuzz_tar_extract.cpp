// TUnTar extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/tar/un_tar.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".tar");
  archive::TUnTar reader;
  fuzz::ExtractConfined(reader, s, false);
  return 0;
}

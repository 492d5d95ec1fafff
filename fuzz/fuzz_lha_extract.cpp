// TUnLha extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/lha/un_lha.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".lzh");
  archive::TUnLha reader;
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}

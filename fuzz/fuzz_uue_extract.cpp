// TUUDecode extraction of arbitrary text into a scratch folder: the block
// line reader and the line decoder on hostile input; nothing may be written
// outside the folder.
#include "archive/uue/un_uue.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".uue");
  archive::TUUDecode reader;
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}

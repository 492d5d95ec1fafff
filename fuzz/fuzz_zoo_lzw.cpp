// ZOO's LZW method.
#include "archive/decoders/zoo_lzw.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  archive::MemorySource in(data, size);
  // Every 9-bit code gives at most one string of the 8192-code table.
  fuzz::CountingSink out(std::uint64_t{size} * 8 / 9 * 8193 + 8193);
  archive::DecodeZooLzw(in, out);
  return 0;
}

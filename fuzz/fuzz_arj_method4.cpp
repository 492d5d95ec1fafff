// ARJ's method-4 decoder.
#include "archive/decoders/arj_method4.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The unpacked size is always even: bytes 1 and 2 give 512 + 4 = 516, and the largest is 131070.
  // The sink is capped at that size.
  std::uint64_t unpacked = (std::uint64_t{data[0]} << 9) | (std::uint64_t{data[1]} << 1);
  archive::MemorySource in(data + 2, size - 2);
  fuzz::CountingSink out(unpacked);
  archive::DecodeArjMethod4(in, out, unpacked);
  return 0;
}

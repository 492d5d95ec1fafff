// The static-Huffman decoder with every parameter set the readers use.
#include "archive/decoders/static_huffman.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static const archive::StaticHuffmanParams kParams[] = {archive::kLh4Params, archive::kLh5Params,
                                                         archive::kLh6Params, archive::kLh7Params,
                                                         archive::kArjParams};
  // The first byte picks one of the five parameter sets by remainder. The next two bytes give an
  // even size from 0 to 131070: bytes 1 and 2 give (1 << 9) | (2 << 1) = 516.
  const auto& params = kParams[data[0] % 5];
  std::uint64_t unpacked = (std::uint64_t{data[1]} << 9) | (std::uint64_t{data[2]} << 1);
  archive::MemorySource in(data + 3, size - 3);
  // The sink's limit is exactly the requested size, so decoder output past it aborts the run.
  fuzz::CountingSink out(unpacked);
  archive::DecodeStaticHuffman(in, out, unpacked, params);
  return 0;
}

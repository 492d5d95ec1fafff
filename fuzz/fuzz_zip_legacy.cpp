// The older ZIP methods: shrink, reduce (factor from the first byte) and
// implode (window and literal tree from the first byte's bits).
#include "archive/decoders/pkware_legacy.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  archive::MemorySource in(data + 1, size - 1);
  fuzz::CountingSink out(1u << 20);
  switch (mode % 3) {
    case 0:
      archive::Unshrink(in, out, 1u << 20);
      break;
    case 1:
      archive::Unreduce(in, out, 1u << 20, 1 + (mode >> 2) % 4);
      break;
    default:
      archive::Explode(in, out, 1u << 20, (mode & 4) != 0, (mode & 8) != 0);
      break;
  }
  return 0;
}

// The ARC methods: RLE90, squeeze, crunch (both hashes) and the UUE line
// decoder, chosen by the first byte.
#include "archive/decoders/arc_methods.h"
#include "archive/decoders/uudecode.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  archive::MemorySource in(data + 1, size - 1);
  fuzz::CountingSink out(std::uint64_t{size} * 4096 * 256 + 65536);
  archive::Rle90Sink runs(out);
  switch (mode % 4) {
    case 0:
      archive::Unsqueeze(in, runs);
      break;
    case 1:
      archive::Uncrunch(in, runs, (mode & 4) != 0);
      break;
    case 2: {
      std::vector<std::uint8_t> bytes;
      archive::DecodeUuLine(archive::UuencodeAlphabet(),
                            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), bytes);
      break;
    }
    default:
      runs.Write(data + 1, size - 1);
      break;
  }
  runs.Flush();
  return 0;
}

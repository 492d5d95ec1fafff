// The ARC methods: RLE90, squeeze, crunch (both hashes) and the UUE line
// decoders (the pair-table one checked against the plain one), chosen by the
// first byte.
#include <algorithm>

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
      // The reader's pair-table decoder must agree with the plain one.
      static const archive::UuLineDecoder decoder(archive::UuencodeAlphabet());
      const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
      std::vector<std::uint8_t> bytes;
      const bool ok = archive::DecodeUuLine(archive::UuencodeAlphabet(), line, bytes);
      std::uint8_t fast[archive::UuLineDecoder::kMaxLineBytes];
      const int n = decoder.Decode(line, fast);
      if ((n >= 0) != ok || (ok && (static_cast<std::size_t>(n) != bytes.size() ||
                                    !std::equal(bytes.begin(), bytes.end(), fast))))
        __builtin_trap();
      break;
    }
    default:
      runs.Write(data + 1, size - 1);
      break;
  }
  runs.Flush();
  return 0;
}

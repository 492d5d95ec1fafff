// The compress (.Z) LZW decoder, header included.
#include "archive/decoders/compress_lzw.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  archive::CompressHeader header;
  if (!archive::ParseCompressHeader(data, size, header)) {
    // Also take streams without the signature: the flag byte first.
    if (size < 1) return 0;
    header.max_bits = data[0] & 0x1F;
    header.block_mode = (data[0] & 0x80) != 0;
    data += 1;
    size -= 1;
  } else {
    data += 3;
    size -= 3;
  }
  archive::MemorySource in(data, size);
  // An LZW code expands to at most 65536 bytes.
  fuzz::CountingSink out(std::uint64_t{size} * 8 / 9 * 65537 + 65536);
  archive::DecodeCompressLzw(in, out, header);
  return 0;
}

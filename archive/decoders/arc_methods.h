// The classic ARC methods besides stored and dynamic LZW (which is the compress
// coding with 12 or 13 bit codes, decoders/compress_lzw.h): the RLE90 run
// expansion, squeezing (a Huffman tree stored in front of the data) and the
// old 12-bit crunching. Each stops at the end of its input.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/byte_io.h"

namespace archive {

// A sink that expands RLE90 runs on the way to `out`: 0x90 followed by n
// repeats the last byte n - 1 more times; 0x90 0 is one 0x90, which does not
// become the last byte (a run after it repeats the byte before it).
class Rle90Sink final : public ByteSink {
 public:
  explicit Rle90Sink(ByteSink& out) : out_(out) { block_.reserve(kBlock + 256); }
  ~Rle90Sink() override = default;
  bool Write(const std::uint8_t* data, std::size_t count) override;
  // Writes what is buffered; false when `out` refused.
  bool Flush();

 private:
  static constexpr std::size_t kBlock = 32768;
  ByteSink& out_;
  std::vector<std::uint8_t> block_;
  std::uint8_t last_ = 0;
  bool after_marker_ = false;
};

// Squeezed data (the node count, the node pairs, then the codes). DataError
// for a node count outside 0..256 or a child outside the tree.
DecodeStatus Unsqueeze(ByteSource& in, ByteSink& out);

// Crunched data of 12-bit codes: `new_hash` for method 7, the old mid-square
// hash for methods 5 and 6. StackOverflow for a string deeper than 4095.
DecodeStatus Uncrunch(ByteSource& in, ByteSink& out, bool new_hash);

}  // namespace archive

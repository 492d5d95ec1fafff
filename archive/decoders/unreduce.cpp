/*
 * Expands ZIP's reduced methods. A table of follower sets, read once at the start, turns the bit
 * stream into bytes, and a small state machine over those bytes expands DLE sequences into literal
 * DLEs or back-references in an 8 KB window. Each byte is coded relative to the byte decoded
 * before it, so `last` follows literal, length and distance bytes alike. Output goes through
 * WindowedOutput, and `finish` flushes it and puts a read failure ahead of the status it is given.
 */
#include <vector>

#include "archive/decoders/lsb_bit_reader.h"
#include "archive/decoders/pkware_legacy.h"

namespace archive {

namespace {

// Width of an index into a follower set of n entries. Counts are six-bit, so at most 63, which
// takes 6 bits; 5 followers take 3 bits, and the caller rejects index values 5 to 7.
int IndexBits(int n) {
  if (n <= 2) return 1;
  if (n <= 4) return 2;
  if (n <= 8) return 3;
  if (n <= 16) return 4;
  if (n <= 32) return 5;
  return 6;
}

constexpr std::uint8_t kDle = 144;

}  // namespace

DecodeStatus Unreduce(ByteSource& in, ByteSink& out, std::uint64_t unpacked, int factor) {
  if (factor < 1 || factor > 4) return DecodeStatus::DataError;
  LsbBitReader bits(in);
  WindowedOutput output(out, 8192);
  auto finish = [&](DecodeStatus status) {
    if (!output.Flush()) return DecodeStatus::WriteError;
    if (bits.ReadFailed()) return DecodeStatus::ReadError;
    return status;
  };
  // Follower sets, from byte 255 down to 0.
  std::uint8_t followers[256][64];
  int counts[256];
  for (int c = 255; c >= 0; --c) {
    counts[c] = static_cast<int>(bits.Get(6));
    for (int i = 0; i < counts[c]; ++i) followers[c][i] = static_cast<std::uint8_t>(bits.Get(8));
  }
  // After a DLE, the byte's low bits hold the length and its top `factor` bits the high part of
  // the distance; factor 2 gives mask 0x3F.
  const std::uint32_t mask = 0xFFu >> factor;
  std::uint8_t last = 0;
  int state = 0;  // 0 literal, 1 after DLE, 2 length extension, 3 distance
  std::uint32_t v = 0, length = 0;
  while (output.Total() < unpacked) {
    std::uint8_t b;
    // A byte with no followers has its successor sent as a plain eight bits. Otherwise a flag bit
    // of 1 sends a plain byte and 0 sends an index into the set.
    if (counts[last] == 0) {
      b = static_cast<std::uint8_t>(bits.Get(8));
    } else if (bits.Get(1)) {
      b = static_cast<std::uint8_t>(bits.Get(8));
    } else {
      const std::uint32_t index = bits.Get(IndexBits(counts[last]));
      if (index >= static_cast<std::uint32_t>(counts[last])) return finish(DecodeStatus::DataError);
      b = followers[last][index];
    }
    if (bits.Overrun()) return finish(DecodeStatus::UnexpectedEnd);
    last = b;
    switch (state) {
      case 0:
        if (b == kDle) {
          state = 1;
        } else if (!output.Put(b)) {
          return DecodeStatus::WriteError;
        }
        break;
      case 1:
        if (b == 0) {
          if (!output.Put(kDle)) return DecodeStatus::WriteError;
          state = 0;
        } else {
          v = b;
          length = v & mask;
          // A length field at its maximum takes the next byte as an extension: with factor 2, 0x3F
          // plus a byte of 10 gives 73, copied as 76 bytes.
          state = length == mask ? 2 : 3;
        }
        break;
      case 2:
        length += b;
        state = 3;
        break;
      default: {
        // With factor 2, v 0xC5 gives length 5 and high bits 3, so a next byte 0x10 gives distance
        // 3*256 + 16 + 1 = 785, and 5 + 3 = 8 bytes are copied.
        const std::uint32_t distance = ((v >> (8 - factor)) << 8) + b + 1;
        if (!output.Copy(distance, length + 3, unpacked)) return DecodeStatus::WriteError;
        state = 0;
        break;
      }
    }
  }
  return finish(DecodeStatus::Ok);
}

}  // namespace archive

#include "archive/decoders/arj_method4.h"

#include <vector>

#include "archive/decoders/bit_reader.h"

namespace archive {
namespace {

constexpr std::uint32_t kRingSize = 32768;
constexpr std::uint32_t kRingMask = kRingSize - 1;

// Up to 7 one bits, each ending before a zero (no zero after the seventh);
// then as many value bits: 2^n - 1 + v, 0..254.
std::uint32_t ReadLengthCode(MsbBitReader& in) {
  int ones = 0;
  while (ones < 7 && in.GetBit()) ++ones;
  return (1u << ones) - 1 + in.Get(ones);
}

// Width 9 plus up to four one bits (a zero ends the run early); then `width`
// value bits: 2^width - 512 + v.
std::uint32_t ReadDistance(MsbBitReader& in) {
  int width = 9;
  while (width < 13 && in.GetBit()) ++width;
  return (1u << width) - 512 + in.Get(width);
}

}  // namespace

DecodeStatus DecodeArjMethod4(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size) {
  MsbBitReader bits(in);
  std::vector<std::uint8_t> ring(kRingSize, 0);
  std::uint32_t pos = 0;
  std::uint64_t produced = 0;
  DecodeStatus status = DecodeStatus::Ok;
  bool write_ok = true;
  auto put = [&](std::uint8_t b) {
    ring[pos++] = b;
    if (pos == kRingSize) {
      write_ok = out.Write(ring.data(), kRingSize);
      pos = 0;
    }
  };
  while (produced < unpacked_size && write_ok) {
    std::uint32_t code = ReadLengthCode(bits);
    std::uint32_t literal_or_distance = code == 0 ? bits.Get(8) : ReadDistance(bits);
    // A code read from bits past the end of the input is padding, not data.
    if (bits.OverrunBits() > 0) {
      status = DecodeStatus::UnexpectedEnd;
      break;
    }
    if (code == 0) {
      put(static_cast<std::uint8_t>(literal_or_distance));
      ++produced;
    } else {
      std::uint64_t length = code + 2;
      std::uint32_t from = (pos - literal_or_distance - 1) & kRingMask;
      if (length > unpacked_size - produced) length = unpacked_size - produced;
      for (std::uint64_t k = 0; k < length; ++k) {
        put(ring[from]);
        from = (from + 1) & kRingMask;
      }
      produced += length;
    }
  }
  if (!write_ok) return DecodeStatus::WriteError;
  if (pos != 0 && !out.Write(ring.data(), pos)) return DecodeStatus::WriteError;
  if (bits.ReadFailed()) return DecodeStatus::ReadError;
  return status;
}

}  // namespace archive

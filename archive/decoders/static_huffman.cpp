#include "archive/decoders/static_huffman.h"

#include <cstring>
#include <vector>

#include "archive/decoders/bit_reader.h"
#include "archive/decoders/huffman_table.h"

namespace archive {
namespace {

constexpr int kLiteralSymbols = 510;  // 256 literals and lengths 3..256
constexpr int kLiteralCountBits = 9;
constexpr int kPreSymbols = 19;
constexpr int kPreCountBits = 5;
constexpr std::uint32_t kRingSize = 1u << 16;
constexpr std::uint32_t kRingMask = kRingSize - 1;

class Decoder {
 public:
  Decoder(ByteSource& in, ByteSink& out, const StaticHuffmanParams& p)
      : bits_(in),
        out_(out),
        position_symbols_(p.dict_bits + 1),
        position_count_bits_(p.position_bits),
        literal_(kLiteralSymbols, 12),
        pre_(kPreSymbols, 8),
        position_(position_symbols_, 10),
        ring_(kRingSize, ' ') {}

  DecodeStatus Run(std::uint64_t size);

 private:
  bool ReadBlockHeader();
  bool ReadPreLengths(HuffmanTable& table, int max_symbols, int count_bits, int zero_run_after);
  bool ReadLiteralLengths();
  bool Flush() {
    if (pending_ == 0) return true;
    bool ok = out_.Write(ring_.data() + (ring_pos_ - pending_), pending_);
    pending_ = 0;
    return ok;
  }
  bool Put(std::uint8_t b) {
    ring_[ring_pos_++] = b;
    ++pending_;
    if (ring_pos_ == kRingSize) {
      ring_pos_ = 0;
      pending_ = kRingSize;
      bool ok = out_.Write(ring_.data(), kRingSize);
      pending_ = 0;
      return ok;
    }
    return true;
  }

  // Appends `length` bytes of the ring from `from` on (the copy may overlap
  // what it writes, as matches do).
  bool Copy(std::uint32_t from, std::uint32_t length) {
    if (from + length <= kRingSize && ring_pos_ + length < kRingSize) {
      // Neither side wraps, and the ring is not full after: no flush.
      std::uint8_t* dst = ring_.data() + ring_pos_;
      const std::uint8_t* src = ring_.data() + from;
      std::uint32_t k = 0;
      const std::uint32_t gap = from > ring_pos_ ? from - ring_pos_ : ring_pos_ - from;
      if (gap >= 8 && length >= 8) {
        // Eight bytes a step: each load reads only bytes that are final
        // (at least eight behind) or not yet overwritten (at least eight
        // ahead), so the last step may go over bytes already copied.
        for (; k + 8 <= length; k += 8) {
          std::uint64_t v;
          std::memcpy(&v, src + k, 8);
          std::memcpy(dst + k, &v, 8);
        }
        if (k < length) {
          std::uint64_t v;
          std::memcpy(&v, src + length - 8, 8);
          std::memcpy(dst + length - 8, &v, 8);
          k = length;
        }
      } else if (from > ring_pos_ && length >= 8) {
        // A source less than eight ahead: each load still comes before
        // the store that overlaps it.
        for (; k + 8 <= length; k += 8) {
          std::uint64_t v;
          std::memcpy(&v, src + k, 8);
          std::memcpy(dst + k, &v, 8);
        }
      }
      for (; k < length; ++k) dst[k] = src[k];  // short repeats byte by byte
      ring_pos_ += length;
      pending_ += length;
      return true;
    }
    for (std::uint32_t k = 0; k < length; ++k) {
      if (!Put(ring_[from])) return false;
      from = (from + 1) & kRingMask;
    }
    return true;
  }

  MsbBitReader bits_;
  ByteSink& out_;
  int position_symbols_;
  int position_count_bits_;
  HuffmanTable literal_;
  HuffmanTable pre_;
  HuffmanTable position_;
  std::vector<std::uint8_t> ring_;
  std::uint32_t ring_pos_ = 0;
  std::uint32_t pending_ = 0;  // bytes before ring_pos_ not yet written
  std::uint32_t block_left_ = 0;
};

bool Decoder::ReadPreLengths(HuffmanTable& table, int max_symbols, int count_bits,
                             int zero_run_after) {
  int n = static_cast<int>(bits_.Get(count_bits));
  if (n == 0) {
    int symbol = static_cast<int>(bits_.Get(count_bits));
    if (symbol >= max_symbols) return false;
    table.BuildSingle(symbol);
    return true;
  }
  if (n > max_symbols) return false;
  std::uint8_t lengths[32] = {};
  int i = 0;
  while (i < n) {
    int len = static_cast<int>(bits_.Peek(3) );
    if (len == 7) {
      // 7 and up: a one bit for each further step, ended by a zero.
      std::uint32_t window = bits_.Peek(32) << 3;
      while (window & 0x80000000u) {
        ++len;
        window <<= 1;
        if (len > HuffmanTable::kMaxBits) return false;
      }
      bits_.Skip(len - 3);
    } else {
      bits_.Skip(3);
    }
    lengths[i++] = static_cast<std::uint8_t>(len);
    if (i == zero_run_after) {
      int zeros = static_cast<int>(bits_.Get(2));
      if (i + zeros > n) return false;
      while (zeros-- > 0) lengths[i++] = 0;
    }
  }
  return table.Build(lengths);
}

bool Decoder::ReadLiteralLengths() {
  int n = static_cast<int>(bits_.Get(kLiteralCountBits));
  if (n == 0) {
    int symbol = static_cast<int>(bits_.Get(kLiteralCountBits));
    if (symbol >= kLiteralSymbols) return false;
    literal_.BuildSingle(symbol);
    return true;
  }
  if (n > kLiteralSymbols) return false;
  std::uint8_t lengths[kLiteralSymbols] = {};
  int i = 0;
  while (i < n) {
    int c = pre_.Decode(bits_);
    if (c <= 2) {
      int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(bits_.Get(4)) + 3
                                      : static_cast<int>(bits_.Get(kLiteralCountBits)) + 20;
      if (i + zeros > n) return false;
      while (zeros-- > 0) lengths[i++] = 0;
    } else {
      lengths[i++] = static_cast<std::uint8_t>(c - 2);
    }
  }
  return literal_.Build(lengths);
}

bool Decoder::ReadBlockHeader() {
  block_left_ = bits_.Get(16);
  return ReadPreLengths(pre_, kPreSymbols, kPreCountBits, 3) && ReadLiteralLengths() &&
         ReadPreLengths(position_, position_symbols_, position_count_bits_, -1);
}

DecodeStatus Decoder::Run(std::uint64_t size) {
  std::uint64_t produced = 0;
  DecodeStatus status = DecodeStatus::Ok;
  while (produced < size) {
    if (block_left_ == 0) {
      if (!ReadBlockHeader()) {
        status = DecodeStatus::DataError;
        break;
      }
      if (bits_.Overran()) {
        status = DecodeStatus::UnexpectedEnd;
        break;
      }
      continue;  // a block of 0 symbols is followed by another header
    }
    --block_left_;
    bits_.Need(HuffmanTable::kMaxBits);
    int symbol = literal_.DecodeHeld(bits_);
    if (symbol < 256) {
      // Valid streams never take bits past their end: a symbol that did is
      // made of padding and is not written.
      if (bits_.Overran()) {
        status = DecodeStatus::UnexpectedEnd;
        break;
      }
      if (!Put(static_cast<std::uint8_t>(symbol))) return DecodeStatus::WriteError;
      ++produced;
    } else {
      std::uint32_t length = static_cast<std::uint32_t>(symbol - 253);
      // A position code and its extra bits: 16 + 15 bits at most.
      bits_.Need(HuffmanTable::kMaxBits + 15);
      int p = position_.DecodeHeld(bits_);
      std::uint32_t distance = static_cast<std::uint32_t>(p);
      if (p > 1) {
        // Positions are below dict_bits + 1 <= 17: at most 15 extra bits.
        distance = (1u << (p - 1)) + bits_.Look(p - 1);
        bits_.Drop(p - 1);
      }
      if (bits_.Overran()) {
        status = DecodeStatus::UnexpectedEnd;
        break;
      }
      if (length > size - produced) length = static_cast<std::uint32_t>(size - produced);
      if (!Copy((ring_pos_ - distance - 1) & kRingMask, length)) return DecodeStatus::WriteError;
      produced += length;
    }
  }
  if (!Flush()) return DecodeStatus::WriteError;
  if (bits_.ReadFailed()) return DecodeStatus::ReadError;
  return status;
}

}  // namespace

DecodeStatus DecodeStaticHuffman(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size,
                                 const StaticHuffmanParams& params) {
  if (params.dict_bits < 1 || params.dict_bits > 16 || params.position_bits < 1 ||
      params.position_bits > 5)
    return DecodeStatus::DataError;
  Decoder decoder(in, out, params);
  return decoder.Run(unpacked_size);
}

}  // namespace archive

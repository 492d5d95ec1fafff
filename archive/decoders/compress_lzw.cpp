#include "archive/decoders/compress_lzw.h"

#include <vector>

#include "archive/decoders/buffered_bytes.h"

namespace archive {
namespace {

constexpr int kInitBits = 9;
constexpr int kMaxBits = 16;
constexpr std::uint32_t kClear = 256;
constexpr std::size_t kOutBlock = 65536;

// Codes least significant bit first, counted within their group of eight so
// the skip to a group's end can be computed.
class CodeReader {
 public:
  explicit CodeReader(ByteSource& in) : bytes_(in) {}

  // The next `width`-bit code; false at the end (a partial code is dropped).
  bool Next(int width, std::uint32_t& code) {
    if (count_ < width) {
      Refill();
      if (count_ < width) return false;
    }
    code = static_cast<std::uint32_t>(bits_) & ((1u << width) - 1);
    bits_ >>= width;
    count_ -= width;
    codes_in_group_ = (codes_in_group_ + 1) & 7;
    return true;
  }
  // Codes come in groups of eight of one width; a change of width or a clear
  // moves on to the end of the current group (bytes of the old width), which
  // lies on a byte boundary.
  void SkipToGroupEnd(int width) {
    if (codes_in_group_ == 0) return;
    int skip = (8 - codes_in_group_) * width;
    codes_in_group_ = 0;
    if (skip <= count_) {
      bits_ >>= skip;
      count_ -= skip;
      return;
    }
    skip -= count_;
    bits_ = 0;
    count_ = 0;
    for (int n = skip / 8; n > 0; --n)
      if (bytes_.Next() < 0) return;
  }
  bool ReadFailed() const { return bytes_.ReadFailed(); }

 private:
  void Refill() {
    while (count_ <= 56) {
      const int b = bytes_.Next();
      if (b < 0) return;
      bits_ |= static_cast<std::uint64_t>(b) << count_;
      count_ += 8;
    }
  }

  BufferedBytes bytes_;
  std::uint64_t bits_ = 0;  // next bit in the lowest position
  int count_ = 0;
  int codes_in_group_ = 0;
};

}  // namespace

bool ParseCompressHeader(const std::uint8_t* data, std::size_t size, CompressHeader& header) {
  if (size < 3 || data[0] != 0x1F || data[1] != 0x9D) return false;
  header.max_bits = data[2] & 0x1F;
  header.block_mode = (data[2] & 0x80) != 0;
  header.reserved_bits = (data[2] & 0x60) != 0;
  return true;
}

DecodeStatus DecodeCompressLzw(ByteSource& in, ByteSink& out, const CompressHeader& header) {
  if (header.max_bits > kMaxBits) return DecodeStatus::DataError;
  const std::uint32_t table_limit = 1u << (header.max_bits < kInitBits ? kInitBits : header.max_bits);
  const std::uint32_t max_max_code = 1u << header.max_bits;
  // Per code: the code it extends, its last byte and the length of its
  // string, so a string is written straight into the output, back to front.
  std::vector<std::uint16_t> prefix(table_limit, 0);
  std::vector<std::uint8_t> suffix(table_limit, 0);
  std::vector<std::uint32_t> length(table_limit, 1);
  for (std::uint32_t i = 0; i < 256; ++i) suffix[i] = static_cast<std::uint8_t>(i);
  // Room for a full block and one more string of the longest length.
  std::vector<std::uint8_t> block(kOutBlock + table_limit + 1);
  std::size_t used = 0;

  CodeReader reader(in);
  int width = kInitBits;
  std::uint32_t max_code = (1u << width) - 1;
  std::uint32_t free_entry = header.block_mode ? 257 : 256;
  std::int64_t old_code = -1;
  std::uint8_t first_char = 0;  // first byte of the previous string
  DecodeStatus status = DecodeStatus::Ok;

  std::uint32_t code;
  for (;;) {
    if (free_entry > max_code && width <= kMaxBits) {
      reader.SkipToGroupEnd(width);
      ++width;
      max_code = width >= header.max_bits ? max_max_code : (1u << width) - 1;
    }
    if (!reader.Next(width, code)) break;
    if (old_code < 0) {
      if (code >= 256) {
        status = DecodeStatus::DataError;
        break;
      }
      old_code = code;
      first_char = static_cast<std::uint8_t>(code);
      block[used++] = first_char;
      continue;
    }
    if (code == kClear && header.block_mode) {
      for (std::uint32_t i = 256; i < table_limit; ++i) prefix[i] = 0;
      reader.SkipToGroupEnd(width);
      free_entry = 256;
      width = kInitBits;
      max_code = (1u << width) - 1;
      continue;
    }
    const std::uint32_t in_code = code;
    std::uint32_t len;
    std::size_t end;
    if (code >= free_entry) {
      // The code being defined: the previous string and its own first byte.
      if (code > free_entry) {
        status = DecodeStatus::DataError;
        break;
      }
      len = length[static_cast<std::uint32_t>(old_code)] + 1;
      end = used + len - 1;
      block[end] = first_char;
      code = static_cast<std::uint32_t>(old_code);
    } else {
      len = length[code];
      end = used + len;
    }
    // Walk the prefixes, writing back to front. Prefixes always point to
    // lower codes, so the walk ends at a byte code within `len` steps.
    std::size_t at = end;
    while (code >= 256 && at > used + 1) {
      block[--at] = suffix[code];
      code = prefix[code];
    }
    if (code >= 256 || at != used + 1) {
      status = DecodeStatus::DataError;
      break;
    }
    first_char = static_cast<std::uint8_t>(code);
    block[used] = first_char;
    used += len;
    if (free_entry < max_max_code) {
      prefix[free_entry] = static_cast<std::uint16_t>(old_code);
      suffix[free_entry] = first_char;
      length[free_entry] = length[static_cast<std::uint32_t>(old_code)] + 1;
      ++free_entry;
    }
    old_code = in_code;
    if (used >= kOutBlock) {
      if (!out.Write(block.data(), used)) return DecodeStatus::WriteError;
      used = 0;
    }
  }
  if (used > 0 && !out.Write(block.data(), used)) return DecodeStatus::WriteError;
  if (reader.ReadFailed()) return DecodeStatus::ReadError;
  return status;
}

}  // namespace archive

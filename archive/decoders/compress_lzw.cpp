#include "archive/decoders/compress_lzw.h"

#include <vector>

namespace archive {
namespace {

constexpr int kInitBits = 9;
constexpr int kMaxBits = 16;
constexpr std::uint32_t kClear = 256;
constexpr std::size_t kOutBlock = 65536;

// Codes least significant bit first, with the position counted from the start
// of the current group run so the skip to a group boundary can be computed.
class CodeReader {
 public:
  explicit CodeReader(ByteSource& in) : in_(in), buffer_(65536) {}

  // The next `width`-bit code; false at the end (a partial code is dropped).
  bool Next(int width, std::uint32_t& code) {
    while (count_ < width) {
      int b = NextByte();
      if (b < 0) return false;
      bits_ |= static_cast<std::uint32_t>(b) << count_;
      count_ += 8;
    }
    code = bits_ & ((1u << width) - 1);
    bits_ >>= width;
    count_ -= width;
    codes_in_group_ = (codes_in_group_ + 1) & 7;
    return true;
  }
  // Codes come in groups of eight of one width; a change of width or a clear
  // moves on to the end of the current group (bytes of the old width).
  void SkipToGroupEnd(int width) {
    if (codes_in_group_ == 0) return;
    // The bits still buffered (fewer than 8) belong to the skipped part; the
    // group ends on a byte boundary.
    int bits_left = (8 - codes_in_group_) * width - count_;
    codes_in_group_ = 0;
    bits_ = 0;
    count_ = 0;
    for (int n = bits_left / 8; n > 0; --n)
      if (NextByte() < 0) return;
  }
  bool ReadFailed() const { return failed_; }

 private:
  int NextByte() {
    if (pos_ == len_) {
      if (at_end_) return -1;
      std::int64_t n = in_.Read(buffer_.data(), buffer_.size());
      if (n <= 0) {
        failed_ = n < 0;
        at_end_ = true;
        return -1;
      }
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
    }
    return buffer_[pos_++];
  }

  ByteSource& in_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
  std::uint32_t bits_ = 0;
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
  std::vector<std::uint16_t> prefix(table_limit, 0);
  std::vector<std::uint8_t> suffix(table_limit, 0);
  for (std::uint32_t i = 0; i < 256; ++i) suffix[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> stack(table_limit + 1);
  std::vector<std::uint8_t> block;
  block.reserve(kOutBlock + table_limit);

  CodeReader reader(in);
  int width = kInitBits;
  std::uint32_t max_code = (1u << width) - 1;
  std::uint32_t free_entry = header.block_mode ? 257 : 256;
  std::int64_t old_code = -1;
  std::uint8_t last_char = 0;
  DecodeStatus status = DecodeStatus::Ok;

  std::uint32_t code;
  for (;;) {
    if (free_entry > max_code && width < kMaxBits + 1) {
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
      last_char = static_cast<std::uint8_t>(code);
      block.push_back(last_char);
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
    std::uint32_t in_code = code;
    std::size_t sp = stack.size();
    if (code >= free_entry) {
      if (code > free_entry) {
        status = DecodeStatus::DataError;
        break;
      }
      stack[--sp] = last_char;
      code = static_cast<std::uint32_t>(old_code);
    }
    while (code >= 256) {
      if (sp == 1) break;  // cannot happen: prefixes point to lower codes
      stack[--sp] = suffix[code];
      code = prefix[code];
    }
    if (code >= 256) {
      status = DecodeStatus::DataError;
      break;
    }
    last_char = suffix[code];
    stack[--sp] = last_char;
    block.insert(block.end(), stack.begin() + static_cast<std::ptrdiff_t>(sp), stack.end());
    if (free_entry < max_max_code) {
      prefix[free_entry] = static_cast<std::uint16_t>(old_code);
      suffix[free_entry] = last_char;
      ++free_entry;
    }
    old_code = in_code;
    if (block.size() >= kOutBlock) {
      if (!out.Write(block.data(), block.size())) return DecodeStatus::WriteError;
      block.clear();
    }
  }
  if (!block.empty() && !out.Write(block.data(), block.size())) return DecodeStatus::WriteError;
  if (reader.ReadFailed()) return DecodeStatus::ReadError;
  return status;
}

}  // namespace archive

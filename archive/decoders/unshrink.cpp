#include <vector>

#include "archive/decoders/lsb_bit_reader.h"
#include "archive/decoders/pkware_legacy.h"

namespace archive {

namespace {

constexpr int kCodes = 8192;
constexpr std::uint16_t kFree = 0xFFFF;  // parent of a code not in use
constexpr int kMaxWidth = 13;

}  // namespace

DecodeStatus Unshrink(ByteSource& in, ByteSink& out, std::uint64_t unpacked) {
  std::vector<std::uint16_t> parent(kCodes, kFree);
  std::vector<std::uint8_t> value(kCodes, 0);
  std::vector<std::uint8_t> has_child(kCodes, 0);
  for (int c = 0; c < 256; ++c) {
    parent[c] = 0;  // literals: in use, no parent consulted
    value[c] = static_cast<std::uint8_t>(c);
  }
  WindowedOutput output(out, 1);
  LsbBitReader bits(in);
  std::vector<std::uint8_t> stack(kCodes), previous;
  std::vector<std::uint8_t> current;
  previous.reserve(kCodes);
  current.reserve(kCodes);
  int width = 9;
  int next_free = 257;

  auto finish = [&](DecodeStatus status) {
    if (!output.Flush()) return DecodeStatus::WriteError;
    if (bits.ReadFailed()) return DecodeStatus::ReadError;
    return status;
  };
  if (unpacked == 0) return finish(DecodeStatus::Ok);
  // The first literal: no data to read it from is a bad block (25111), as
  // any other damage of the stream's start.
  std::uint32_t code = bits.Get(width);
  if (bits.Overrun()) return finish(DecodeStatus::DataError);
  if (code > 255) return finish(DecodeStatus::DataError);
  previous.assign(1, static_cast<std::uint8_t>(code));
  std::uint32_t prev_code = code;
  if (!output.Put(static_cast<std::uint8_t>(code))) return DecodeStatus::WriteError;

  while (output.Total() < unpacked) {
    code = bits.Get(width);
    if (bits.Overrun()) return finish(DecodeStatus::UnexpectedEnd);
    if (code == 256) {
      const std::uint32_t control = bits.Get(width);
      if (bits.Overrun()) return finish(DecodeStatus::UnexpectedEnd);
      if (control == 1) {
        if (++width > kMaxWidth) return finish(DecodeStatus::DataError);
      } else if (control == 2) {
        // Partial clear: codes that are no one's parent become free.
        for (int c = 257; c < kCodes; ++c)
          if (parent[c] != kFree && parent[c] > 256) has_child[parent[c]] = 1;
        for (int c = 257; c < kCodes; ++c) {
          if (!has_child[c]) parent[c] = kFree;
          has_child[c] = 0;
        }
        next_free = 257;
      } else {
        return finish(DecodeStatus::DataError);
      }
      continue;
    }
    // The string of the code, unwound through the parents.
    current.clear();
    if (code > 256 && parent[code] == kFree) {
      current = previous;
      current.push_back(previous[0]);
    } else {
      std::uint32_t c = code;
      std::size_t depth = 0;
      while (c > 256) {
        if (depth >= static_cast<std::size_t>(kCodes - 1)) return finish(DecodeStatus::StackOverflow);
        stack[depth++] = value[c];
        c = parent[c];
        if (c == kFree) return finish(DecodeStatus::DataError);
      }
      if (c == 256) return finish(DecodeStatus::DataError);
      current.push_back(static_cast<std::uint8_t>(c));
      while (depth > 0) current.push_back(stack[--depth]);
    }
    for (std::uint8_t b : current) {
      if (output.Total() >= unpacked) break;
      if (!output.Put(b)) return DecodeStatus::WriteError;
    }
    // A new code: the previous string followed by this string's first byte.
    while (next_free < kCodes && parent[next_free] != kFree) ++next_free;
    if (next_free < kCodes) {
      parent[next_free] = static_cast<std::uint16_t>(prev_code);
      value[next_free] = current[0];
      ++next_free;
    }
    prev_code = code;
    previous.swap(current);
  }
  return finish(DecodeStatus::Ok);
}

}  // namespace archive

/*
 * Decodes the PKWARE imploded method: ReadTree turns two or three Shannon-Fano trees stored at the
 * start of the stream into lookup tables, then Explode reads a flag bit per item and emits either
 * a literal (raw 8 bits or through the literal tree) or a distance and length pair copied through
 * an 8 KB WindowedOutput. Every bit comes least significant first from one LsbBitReader, whose
 * zero padding past the end is caught through Overrun after each item. Output stops at exactly
 * `unpacked` bytes.
 */
#include <algorithm>
#include <vector>

#include "archive/decoders/lsb_bit_reader.h"
#include "archive/decoders/pkware_legacy.h"

namespace archive {

namespace {

constexpr int kMaxCodeBits = 16;
constexpr std::uint16_t kNoSymbol = 0xFFFF;

// A Shannon-Fano tree as a lookup table indexed by the next `max_bits` bits.
struct SfTree {
  // The table has 2^max_bits entries, max_bits being the longest code length in the tree.
  int max_bits = 0;
  std::vector<std::uint16_t> symbol;  // kNoSymbol where no code leads
  std::vector<std::uint8_t> length;
};

// Reads a stored tree of `count` codes and builds its table. False when the
// lengths do not add up to `count` or two codes collide.
bool ReadTree(LsbBitReader& bits, int count, SfTree& tree) {
  std::vector<int> lengths;
  // Each byte after the count packs a run: high nibble repeat - 1, low nibble length - 1, so
  // lengths are 1..16; 0x23 gives three codes of length 4.
  const int pairs = static_cast<int>(bits.Get(8)) + 1;
  for (int i = 0; i < pairs; ++i) {
    const std::uint32_t b = bits.Get(8);
    const int repeat = static_cast<int>(b >> 4) + 1, len = static_cast<int>(b & 0x0F) + 1;
    for (int k = 0; k < repeat; ++k) lengths.push_back(len);
  }
  if (bits.Overrun() || static_cast<int>(lengths.size()) != count) return false;
  // Sorted by length, then by value; codes handed out from the longest down.
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  // The stable sort keeps symbols of equal length in increasing value, so walking from the end
  // hands codes to the highest symbol of the longest length first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] < lengths[b]; });
  tree.max_bits = *std::max_element(lengths.begin(), lengths.end());
  tree.symbol.assign(std::size_t{1} << tree.max_bits, kNoSymbol);
  tree.length.assign(std::size_t{1} << tree.max_bits, 0);
  std::uint32_t code = 0, increment = 0;
  int last_length = 0;
  // Example with lengths {1, 2, 2} for symbols 0..2: symbol 2 gets code 0 and sets the increment
  // to 1 << 14, symbol 1 gets 16384 (top bits 01), and symbol 0 gets 32768 (top bit 1).
  for (int i = count - 1; i >= 0; --i) {
    const int sym = order[static_cast<std::size_t>(i)];
    const int len = lengths[static_cast<std::size_t>(sym)];
    code += increment;
    if (code > 0xFFFF) return false;
    if (len != last_length) {
      last_length = len;
      increment = 1u << (kMaxCodeBits - len);
    }
    // The code's top `len` bits, first bit read = most significant.
    const std::uint32_t top = code >> (kMaxCodeBits - len);
    std::uint32_t reversed = 0;
    // The reader delivers the first bit in bit 0, so the code is reversed; in the example, symbol
    // 1's 01 becomes index 2.
    for (int k = 0; k < len; ++k) reversed |= ((top >> k) & 1u) << (len - 1 - k);
    // Every index whose low `len` bits match gets the entry, whatever bits follow; symbol 0 above
    // fills indices 1 and 3.
    for (std::uint32_t fill = reversed; fill < tree.symbol.size(); fill += 1u << len) {
      if (tree.symbol[fill] != kNoSymbol) return false;  // ambiguous
      tree.symbol[fill] = static_cast<std::uint16_t>(sym);
      tree.length[fill] = static_cast<std::uint8_t>(len);
    }
  }
  return true;
}

bool Decode(LsbBitReader& bits, const SfTree& tree, std::uint32_t& sym) {
  const std::uint32_t v = bits.Peek(tree.max_bits);
  // An index that no code was assigned to is rejected instead of decoded.
  if (tree.symbol[v] == kNoSymbol) return false;
  bits.Skip(tree.length[v]);
  sym = tree.symbol[v];
  return true;
}

}  // namespace

DecodeStatus Explode(ByteSource& in, ByteSink& out, std::uint64_t unpacked, bool large_window,
                     bool literal_tree) {
  LsbBitReader bits(in);
  WindowedOutput output(out, 8192);
  // Flushes the decoded bytes before reporting, so output up to a data error still reaches the
  // sink; a read error takes precedence over the given status.
  auto finish = [&](DecodeStatus status) {
    if (!output.Flush()) return DecodeStatus::WriteError;
    if (bits.ReadFailed()) return DecodeStatus::ReadError;
    return status;
  };
  SfTree literals, lengths, distances;
  if (literal_tree && !ReadTree(bits, 256, literals)) return finish(DecodeStatus::DataError);
  if (!ReadTree(bits, 64, lengths) || !ReadTree(bits, 64, distances)) return finish(DecodeStatus::DataError);
  // With 7 low bits, distances reach (63 << 7 | 127) + 1 = 8192, the whole window; with 6 they
  // reach 4096.
  const int low_bits = large_window ? 7 : 6;
  // Length symbols count from the shortest match: 3 with a literal tree, 2 without.
  const std::uint32_t min_match = literal_tree ? 3 : 2;
  while (output.Total() < unpacked) {
    if (bits.Get(1)) {
      std::uint32_t b;
      if (literal_tree) {
        if (!Decode(bits, literals, b)) return finish(DecodeStatus::DataError);
      } else {
        b = bits.Get(8);
      }
      if (bits.Overrun()) return finish(DecodeStatus::UnexpectedEnd);
      if (!output.Put(static_cast<std::uint8_t>(b))) return DecodeStatus::WriteError;
      continue;
    }
    const std::uint32_t low = bits.Get(low_bits);
    std::uint32_t high, length;
    if (!Decode(bits, distances, high) || !Decode(bits, lengths, length)) return finish(DecodeStatus::DataError);
    // Length symbol 63 is followed by 8 extra bits added to it, up to 318 before min_match.
    if (length == 63) length += bits.Get(8);
    if (bits.Overrun()) return finish(DecodeStatus::UnexpectedEnd);
    // Example: high 3 and low 5 with 7 low bits give (384 | 5) + 1 = 390 bytes back.
    const std::uint32_t distance = ((high << low_bits) | low) + 1;
    // Copy stops at `unpacked`, so a match running past the declared size is cut short.
    if (!output.Copy(distance, length + min_match, unpacked)) return DecodeStatus::WriteError;
  }
  return finish(DecodeStatus::Ok);
}

}  // namespace archive

/*
 * Decodes the LZHUF adaptive-Huffman stream. AdaptiveTree turns bits into one of 314 symbols and
 * updates its counts after each one. Literals go to a 4 KB ring and to the output; match symbols
 * read a distance from the fixed PositionCode plus six raw bits and copy from the ring. The ring
 * starts as spaces with its last 60 bytes zeroed, and writing begins there, so early matches copy
 * that preset text. Output is gathered in a block flushed to the sink in pieces under 32 KB.
 */
#include "archive/decoders/adaptive_huffman.h"

#include <cstring>
#include <vector>

#include "archive/decoders/bit_reader.h"

namespace archive {
namespace {

constexpr int kRingSize = 4096;
constexpr int kMaxMatch = 60;
constexpr int kThreshold = 2;
constexpr int kSymbols = 256 - kThreshold + kMaxMatch;  // 314
constexpr int kNodes = 2 * kSymbols - 1;                 // 627
constexpr int kRoot = kNodes - 1;
constexpr unsigned kMaxFreq = 0x8000;
constexpr std::size_t kOutBlock = 32768;

// The fixed code of the upper 6 position bits: lengths 3 (1 code), 4 (3),
// 5 (8), 6 (12), 7 (24), 8 (16), assigned in order. Indexed by the next 8 bits.
struct PositionCode {
  std::uint8_t upper[256];
  std::uint8_t length[256];
  PositionCode() {
    // The counts add up to 64 symbols, one per value of the upper six bits, and their spans add up
    // to 256 (32+48+64+48+48+16), so every 8-bit index gets exactly one entry.
    static const int kCounts[][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
    int symbol = 0;
    int index = 0;
    for (const auto& [len, count] : kCounts) {
      for (int i = 0; i < count; ++i, ++symbol) {
        // For example, the single 3-bit code fills the first 32 indices with symbol 0.
        int span = 1 << (8 - len);
        for (int k = 0; k < span; ++k, ++index) {
          upper[index] = static_cast<std::uint8_t>(symbol);
          length[index] = static_cast<std::uint8_t>(len);
        }
      }
    }
  }
};
const PositionCode kPositionCode;

// The adaptive tree: leaves are nodes kNodes.. (symbol + kNodes), internal
// nodes index son_ with two consecutive children; freq_ stays sorted.
class AdaptiveTree {
 public:
  // Every count starts at 1, and son_ entries 0 to 313 point to the leaves. Inner nodes from 314
  // up each pair two consecutive entries, ending at the root, node 626.
  AdaptiveTree() {
    for (int i = 0; i < kSymbols; ++i) {
      freq_[i] = 1;
      son_[i] = static_cast<std::int16_t>(i + kNodes);
      parent_[i + kNodes] = static_cast<std::int16_t>(i);
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      son_[j] = static_cast<std::int16_t>(i);
      parent_[i] = parent_[i + 1] = static_cast<std::int16_t>(j);
    }
    // No real count reaches 0xFFFF, because Rebuild keeps counts at most 0x8000, so the forward
    // search in Update stops here at the latest.
    freq_[kNodes] = 0xFFFF;  // sentinel for the re-ordering walk
    parent_[kRoot] = 0;
  }

  // son_ of an inner node is the first of two siblings, and the bit picks one of them; a value at
  // or above kNodes is the leaf of symbol value - kNodes.
  int Decode(MsbBitReader& in) {
    int c = son_[kRoot];
    while (c < kNodes) {
      c += static_cast<int>(in.GetBit());
      c = son_[c];
    }
    c -= kNodes;
    Update(c);
    return c;
  }

 private:
  void Rebuild() {
    // Collect the leaves with halved counts, then rebuild the inner nodes.
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
      if (son_[i] >= kNodes) {
        // Halving rounds up, so no leaf drops to 0: a count of 5 becomes 3, and 1 stays 1.
        freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
        son_[j] = son_[i];
        ++j;
      }
    }
    // Each new inner node takes the sum of the next two entries and is inserted at its sorted
    // place, with freq_ and son_ shifted up past it.
    for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
      unsigned f = freq_[i] + freq_[i + 1];
      int k = n - 1;
      while (f < freq_[k]) --k;
      ++k;
      std::memmove(&freq_[k + 1], &freq_[k], sizeof(freq_[0]) * static_cast<std::size_t>(n - k));
      freq_[k] = static_cast<std::uint16_t>(f);
      std::memmove(&son_[k + 1], &son_[k], sizeof(son_[0]) * static_cast<std::size_t>(n - k));
      son_[k] = static_cast<std::int16_t>(i);
    }
    // Parents are restored from son_: both children of an inner node point back to it, while a
    // leaf has the single entry.
    for (int i = 0; i < kNodes; ++i) {
      int k = son_[i];
      parent_[k] = static_cast<std::int16_t>(i);
      if (k < kNodes) parent_[k + 1] = static_cast<std::int16_t>(i);
    }
  }

  void Update(int symbol) {
    // Rebuilding when the root reaches 0x8000 keeps every count within 16 bits.
    if (freq_[kRoot] == kMaxFreq) Rebuild();
    int c = parent_[symbol + kNodes];
    do {
      // Increments each node from the symbol's leaf to the root. parent_[kRoot] is 0, so the loop
      // ends right after the root is counted.
      unsigned k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        // Swap c with the last node of lower count, keeping freq_ sorted.
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = static_cast<std::uint16_t>(k);
        int i = son_[c];
        parent_[i] = static_cast<std::int16_t>(l);
        if (i < kNodes) parent_[i + 1] = static_cast<std::int16_t>(l);
        int j = son_[l];
        son_[l] = static_cast<std::int16_t>(i);
        parent_[j] = static_cast<std::int16_t>(c);
        if (j < kNodes) parent_[j + 1] = static_cast<std::int16_t>(c);
        son_[c] = static_cast<std::int16_t>(j);
        c = l;
      }
      c = parent_[c];
    } while (c != 0);
  }

  std::uint16_t freq_[kNodes + 1];
  std::int16_t parent_[kNodes + kSymbols];
  std::int16_t son_[kNodes];
};

}  // namespace

DecodeStatus DecodeAdaptiveHuffman(ByteSource& in, ByteSink& out, std::uint64_t unpacked_size) {
  MsbBitReader bits(in, 32768);
  AdaptiveTree tree;
  std::uint8_t ring[kRingSize];
  std::memset(ring, ' ', kRingSize - kMaxMatch);
  std::memset(ring + kRingSize - kMaxMatch, 0, kMaxMatch);
  unsigned pos = kRingSize - kMaxMatch;
  std::vector<std::uint8_t> block;
  block.reserve(kOutBlock);

  auto flush = [&]() {
    bool ok = block.empty() || out.Write(block.data(), block.size());
    block.clear();
    return ok;
  };

  std::uint64_t produced = 0;
  DecodeStatus status = DecodeStatus::Ok;
  while (produced < unpacked_size) {
    int symbol = tree.Decode(bits);
    // A symbol read from bits past the end of the input is padding, not data.
    if (symbol < 256 && bits.OverrunBits() > 0) {
      status = DecodeStatus::UnexpectedEnd;
      break;
    }
    if (symbol < 256) {
      ring[pos] = static_cast<std::uint8_t>(symbol);
      pos = (pos + 1) & (kRingSize - 1);
      block.push_back(static_cast<std::uint8_t>(symbol));
      ++produced;
    } else {
      // Eight peeked bits give both the code length and the upper six distance bits. Only that
      // length is skipped, and six raw bits then complete the 12-bit distance.
      std::uint32_t top = bits.Peek(8);
      bits.Skip(kPositionCode.length[top]);
      unsigned distance = (unsigned{kPositionCode.upper[top]} << 6) | bits.Get(6);
      if (bits.OverrunBits() > 0) {
        status = DecodeStatus::UnexpectedEnd;
        break;
      }
      // Symbol 256 is a match of length 3, and symbol 313 one of length 60.
      std::uint64_t length = static_cast<std::uint64_t>(symbol - 253);
      // Clamps the match so the output never goes past unpacked_size.
      if (length > unpacked_size - produced) length = unpacked_size - produced;
      // Distance d copies from d+1 bytes back, wrapped into the ring; at pos 100, distance 0
      // copies from 99 and repeats the last byte.
      unsigned from = (pos - distance - 1) & (kRingSize - 1);
      for (std::uint64_t k = 0; k < length; ++k) {
        std::uint8_t b = ring[from];
        from = (from + 1) & (kRingSize - 1);
        ring[pos] = b;
        pos = (pos + 1) & (kRingSize - 1);
        block.push_back(b);
      }
      produced += length;
    }
    // Flushing once the block is within 60 bytes of 32 KB means the next symbol, at most a 60-byte
    // match, keeps the block within its reserved size.
    if (block.size() >= kOutBlock - kMaxMatch && !flush()) return DecodeStatus::WriteError;
  }
  if (!flush()) return DecodeStatus::WriteError;
  // A read failure is reported after the final flush, ahead of the loop's own status.
  if (bits.ReadFailed()) return DecodeStatus::ReadError;
  return status;
}

}  // namespace archive

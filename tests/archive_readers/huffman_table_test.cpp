// The canonical code table against an encoder written from the definition:
// random complete codes with lengths up to 16 bits, so codes shorter and
// longer than the primary table (and several secondary tables) all occur.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "archive/byte_io.h"
#include "archive/decoders/bit_reader.h"
#include "archive/decoders/huffman_table.h"

using namespace archive;

namespace {

// Code lengths of a random complete prefix code of `leaves` codes, at most
// 16 bits each: leaves split at random until there are enough of them.
std::vector<std::uint8_t> RandomCompleteLengths(std::mt19937& rng, int leaves) {
  std::vector<std::uint8_t> depth{0};
  while (static_cast<int>(depth.size()) < leaves) {
    std::size_t i = rng() % depth.size();
    if (depth[i] >= HuffmanTable::kMaxBits) continue;
    ++depth[i];
    depth.push_back(depth[i]);
  }
  return depth;
}

struct BitWriter {
  std::vector<std::uint8_t> bytes;
  int used = 8;
  void Put(std::uint32_t code, int len) {
    for (int b = len - 1; b >= 0; --b) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      bytes.back() |= static_cast<std::uint8_t>(((code >> b) & 1) << (7 - used));
      ++used;
    }
  }
};

}  // namespace

TEST(HuffmanTable, DecodesRandomCompleteCodesOfEveryLength) {
  std::mt19937 rng(24);
  struct Shape {
    int symbols, lookup_bits;
  } shapes[] = {{510, 12}, {19, 8}, {17, 10}, {510, 9}, {40, 4}};
  int long_codes = 0;
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 20; ++round) {
      const int used = 2 + static_cast<int>(rng() % (shape.symbols - 1));
      std::vector<std::uint8_t> depth = RandomCompleteLengths(rng, used);
      // The lengths go to random symbols; the rest are unused.
      std::vector<std::uint8_t> lengths(shape.symbols, 0);
      std::vector<int> order(shape.symbols);
      for (int s = 0; s < shape.symbols; ++s) order[s] = s;
      std::shuffle(order.begin(), order.end(), rng);
      for (int i = 0; i < used; ++i) lengths[order[i]] = depth[i];

      // Canonical codes: by length, then by symbol.
      std::vector<std::uint32_t> code(shape.symbols);
      std::uint32_t next = 0;
      for (int len = 1; len <= HuffmanTable::kMaxBits; ++len, next <<= 1)
        for (int s = 0; s < shape.symbols; ++s)
          if (lengths[s] == len) code[s] = next++;

      std::vector<int> message;
      BitWriter w;
      for (int i = 0; i < 2000; ++i) {
        int s = order[rng() % used];
        message.push_back(s);
        w.Put(code[s], lengths[s]);
        long_codes += lengths[s] > shape.lookup_bits;
      }
      HuffmanTable table(shape.symbols, shape.lookup_bits);
      ASSERT_TRUE(table.Build(lengths.data()));
      MemorySource source(w.bytes);
      MsbBitReader bits(source, 13);  // a small buffer: both refill paths
      for (std::size_t i = 0; i < message.size(); ++i) {
        int got;
        if (i % 2) {
          got = table.Decode(bits);
        } else {
          bits.Need(HuffmanTable::kMaxBits);
          got = table.DecodeHeld(bits);
        }
        ASSERT_EQ(got, message[i]) << "symbols " << shape.symbols << ", lookup "
                                   << shape.lookup_bits << ", round " << round << ", at " << i;
      }
      EXPECT_EQ(bits.OverrunBits(), 0u);
    }
  }
  EXPECT_GT(long_codes, 1000);  // the secondary tables were exercised
}

TEST(HuffmanTable, RefusesIncompleteAndOverfullCodes) {
  HuffmanTable table(4, 2);
  const std::uint8_t incomplete[4] = {1, 2, 3, 0};
  const std::uint8_t overfull[4] = {1, 1, 2, 0};
  const std::uint8_t too_long[4] = {1, 2, 17, 17};
  const std::uint8_t complete[4] = {1, 2, 3, 3};
  EXPECT_FALSE(table.Build(incomplete));
  EXPECT_FALSE(table.Build(overfull));
  EXPECT_FALSE(table.Build(too_long));
  EXPECT_TRUE(table.Build(complete));
}

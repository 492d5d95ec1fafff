// Small helpers shared by the libFuzzer targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/byte_io.h"

namespace fuzz {

// Counts what a decoder writes and stops the run if it writes more than allowed.
class CountingSink final : public archive::ByteSink {
 public:
  explicit CountingSink(std::uint64_t limit) : limit_(limit) {}
  bool Write(const std::uint8_t* data, std::size_t count) override {
    written += count;
    if (written > limit_) std::abort();
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum ^= data[i];  // touch every byte
    checksum ^= sum;
    return true;
  }
  std::uint64_t written = 0;
  std::uint8_t checksum = 0;

 private:
  std::uint64_t limit_;
};

}  // namespace fuzz

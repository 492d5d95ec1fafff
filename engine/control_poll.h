// When a long stretch of work (a file being scanned, a member being
// unpacked) next hands the host its message pump, so that Stop and Pause are
// seen and the window stays responsive: after a mebibyte of data or 25 ms,
// whichever comes first. Asking costs a clock read.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class ControlPoll {
 public:
  static constexpr std::int64_t kBytes = std::int64_t{1} << 20;
  static constexpr std::chrono::milliseconds kInterval{25};

  // The pump has just run: count afresh from here.
  void Restart() {
    bytes_ = 0;
    last_ = Clock::now();
  }

  // Adds `bytes` of work done; true when the pump is due.
  bool Due(std::int64_t bytes) {
    bytes_ += bytes;
    if (bytes_ >= kBytes) return true;
    return Clock::now() - last_ >= kInterval;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::int64_t bytes_ = 0;
  Clock::time_point last_ = Clock::now();
};

}  // namespace engine

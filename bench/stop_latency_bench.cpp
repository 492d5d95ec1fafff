// The time from a press of Stop to the end of the run, measured in process:
// a search of the given folder starts, and the first time the engine hands
// over its message pump once PRESS_MS have passed, Stop is pressed — as if
// the user had pressed it at that moment. The time from that moment (not
// from the pump) to the return of the run is the latency; it includes the
// wait for the next pump and the unwinding (deleting what was unpacked).
// The time to the pump that saw the press is given apart.
// Driven by bench/stop_latency.sh.
//   usage: stop_latency_bench FOLDER RUNS [PRESS_MS]
// Prints one line per run: "end_ms seen_ms stopped(1/0) files_examined gone_ms"
// (gone: the press to the deletion of what the run unpacked).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/search_engine.h"
#include "engine/search_host.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimedStopHost : public engine::SearchHost {
 public:
  engine::SearchEngine* search = nullptr;
  Clock::time_point press_at, seen_at;
  bool pressed = false;

  void PumpMessages() override {
    if (!pressed && Clock::now() >= press_at) {
      pressed = true;
      seen_at = Clock::now();
      search->Button6Click();
    }
  }
  void AddResultRow(const engine::ResultItem&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER RUNS [PRESS_MS]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  const int press_ms = argc > 3 ? std::atoi(argv[3]) : 1000;
  for (int r = 0; r < runs; ++r) {
    TimedStopHost host;
    engine::SearchEngine search(host);
    host.search = &search;
    search.Request.Folders = {argv[1]};
    search.Request.Query = "needle";
    search.Request.Subfolders = true;
    search.Request.Archives = true;
    search.Request.UnpackCapMb = 0;  // no cap: only Stop ends the unpacking
    host.press_at = Clock::now() + std::chrono::milliseconds(press_ms);
    search.bFindClick();
    const auto end = Clock::now();
    // What was unpacked goes behind the run's end: timed to its last file.
    search.FinishDeletions();
    const auto gone = Clock::now();
    const auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - host.press_at).count(); };
    std::printf("%.1f %.1f %d %lld %.1f\n", ms(end), host.pressed ? ms(host.seen_at) : -1.0,
                search.StopRequested ? 1 : 0, static_cast<long long>(search.FilesExamined), ms(gone));
    std::fflush(stdout);
  }
  return 0;
}

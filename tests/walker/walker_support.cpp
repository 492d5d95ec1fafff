/*
 * Implements the walker test helpers: queries over what a RecordingHost captured, a ScratchTree
 * that makes a uniquely named folder below the temporary folder and deletes it on destruction, and
 * two free helpers for checking results. Paths cross between narrow strings and std::filesystem
 * through host_path in both directions, so the tests reach names the way os/ does.
 * ScratchTree::Path is the single place a '/'-separated relative name becomes a platform path, and
 * Write, MakeFolder and SetModified all go through it.
 */
#include "tests/walker/walker_support.h"

#include "tests/support/host_path.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "os/path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace walker_test {

bool RecordingHost::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

// Sorted so that tests can compare the captions without depending on the order in which rows
// arrived.
std::vector<std::string> RecordingHost::Captions() const {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.Caption);
  std::sort(out.begin(), out.end());
  return out;
}

ScratchTree::ScratchTree() {
  // The steady-clock stamp and the counter together keep names distinct. Two trees made within one
  // clock tick still differ by the counter, and the counter is atomic so that concurrent
  // constructions each get their own number.
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  auto dir = host_path::TempBelow("lorvex-walk-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  // Trailing separators are stripped next, so Root() and Path() never yield a doubled separator
  // when Path appends one.
  root_ = host_path::ToNarrow(dir);
  while (!root_.empty() && os::IsSeparator(root_.back())) root_.pop_back();
}

ScratchTree::~ScratchTree() {
  // Uses the error_code overload so the destructor never throws; if removal fails, whatever
  // remains is left behind silently.
  std::error_code ec;
  std::filesystem::remove_all(host_path::FromNarrow(root_), ec);
}

std::string ScratchTree::Path(const std::string& relative) const {
  std::string out = root_;
  out += os::kPathSeparator;
  // Converts character by character, so "a/b.txt" under root R becomes R, separator, "a",
  // separator, "b.txt".
  for (char c : relative) out += c == '/' ? os::kPathSeparator : c;
  return out;
}

std::string ScratchTree::MakeFolder(const std::string& relative) const {
  std::string full = Path(relative);
  std::filesystem::create_directories(host_path::FromNarrow(full));
  return full;
}

std::string ScratchTree::Write(const std::string& relative, const std::string& bytes) const {
  std::string full = Path(relative);
  // Parent folders are created first, so Write("a/b/c.txt") works without a prior MakeFolder. An
  // empty folder part is skipped.
  std::string folder = os::FolderOf(full);
  if (!folder.empty()) std::filesystem::create_directories(host_path::FromNarrow(folder));
  // Through the wide form on Windows (host_path), as os/ reaches names.
  std::ofstream f(host_path::FromNarrow(full), std::ios::binary | std::ios::trunc);
  // Checked both after opening and after writing, so a failure in either step throws with the full
  // path.
  if (!f) throw std::runtime_error("cannot write " + full);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + full);
  return full;
}

// std::tm counts months from zero and years from 1900, so month 1 becomes tm_mon 0.
void ScratchTree::SetModified(const std::string& relative, const os::DateTimeFields& local) const {
  std::tm t{};
  t.tm_year = local.year - 1900;
  t.tm_mon = local.month - 1;
  t.tm_mday = local.day;
  t.tm_hour = local.hour;
  t.tm_min = local.minute;
  t.tm_sec = local.second;
  // A value of -1 lets mktime decide whether daylight saving applies, because the fields are read
  // as local time.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  // Goes from time_t to system_clock and then to file_clock, the clock that last_write_time takes.
  const auto sys = std::chrono::system_clock::from_time_t(when);
  std::filesystem::last_write_time(host_path::FromNarrow(Path(relative)),
                                   std::chrono::file_clock::from_sys(sys));
}

// On Windows the user locale's time pattern decides padding: only a pattern starting with "HH"
// pads the hour. LongTime(9, 5, 7) therefore gives "9:05:07" or "09:05:07"; other builds always
// give "9:05:07".
std::string LongTime(int hour, int minute, int second) {
  bool two_digit_hour = false;
#ifdef _WIN32
  char pattern[80] = {};
  ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, pattern, sizeof pattern);
  two_digit_hour = std::string(pattern).rfind("HH", 0) == 0;
#endif
  char buf[32];
  std::snprintf(buf, sizeof buf, two_digit_hour ? "%02d:%02d:%02d" : "%d:%02d:%02d", hour, minute, second);
  return buf;
}

// ErrorList is a flat list in threes: message, path, empty line. Six lines give two pairs. A count
// that is not a multiple of three, or a non-empty third line, throws.
std::vector<std::pair<std::string, std::string>> ErrorRecords(const engine::SearchEngine& engine) {
  const auto& list = engine.ErrorList;
  if (list.size() % 3 != 0) throw std::runtime_error("error list not in records of three lines");
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < list.size(); i += 3) {
    if (!list[i + 2].empty()) throw std::runtime_error("error record without its empty line");
    out.emplace_back(list[i], list[i + 1]);
  }
  return out;
}

}  // namespace walker_test

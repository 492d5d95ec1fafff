/*
 * Converts a Unix time to local time through the platform, then clamps it and packs it into DOS
 * date (high word) and time (low word) fields.
 */
#include "archive/unix_time.h"

#include "os/fs_write.h"

namespace archive {
namespace {

std::uint32_t PackDos(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) {
    year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } else if (year > 2107) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  }
  if (second > 59) second = 59;
  std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  // Seconds are stored halved, so 2000-03-15 10:30:45 packs to date 10351 and time 21462, keeping
  // 45 s as 44.
  std::uint32_t time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace

std::uint32_t UnixTimeToDosStamp(std::int64_t unix_time) {
  if (unix_time == 0) return PackDos(1980, 1, 1, 0, 1, 0);
  if (unix_time < 0) unix_time = -unix_time;
  os::LocalTime t{};
  if (!os::UnixToLocal(unix_time, t)) return PackDos(1980, 1, 1, 0, 1, 0);
  return PackDos(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace archive

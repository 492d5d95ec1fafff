/*
 * Converts between calendar fields and day-count date-times. Civil dates go to and from a count of
 * days since 1970-01-01, which is then shifted by kEpochShift to count from 1899-12-30. The time
 * of day is carried as milliseconds over a day-length fraction.
 */
#include "os/date_time.h"
#include "os/fs_write.h"

namespace os {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counting the year from March puts the leap day at the year's end; eras are 400-year cycles of
  // 146097 days. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 ×
  // 146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochShift = -25569;
constexpr std::int64_t kMsPerDay = 86400000;

}  // namespace

double EncodeDateTime(const DateTimeFields& f) {
  const std::int64_t days = DaysFromCivil(f.year, static_cast<unsigned>(f.month),
                                          static_cast<unsigned>(f.day)) - kEpochShift;
  // 12:00:00.000 is 43200000 ms, which adds 0.5 to the day count.
  const std::int64_t ms = ((f.hour * 60LL + f.minute) * 60LL + f.second) * 1000LL + f.millisecond;
  return static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

DateTimeFields DecodeDateTime(double value) {
  // Taking the floor keeps the fraction in [0, 1) for values below zero too.
  auto days = static_cast<std::int64_t>(std::floor(value));
  auto ms = static_cast<std::int64_t>(std::llround((value - static_cast<double>(days)) * kMsPerDay));
  // Rounding a fraction just under 1 can give a whole day; it then becomes midnight of the next
  // day.
  if (ms >= kMsPerDay) {
    ++days;
    ms -= kMsPerDay;
  }
  DateTimeFields f;
  CivilFromDays(days + kEpochShift, f.year, f.month, f.day);
  f.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  f.second = static_cast<int>(ms % 60);
  ms /= 60;
  f.minute = static_cast<int>(ms % 60);
  f.hour = static_cast<int>(ms / 60);
  return f;
}

// Through the same conversion as the folder listings, so the zone's rule for
// the stamp's own date (daylight saving or not) applies on every platform.
bool UnixToLocal(std::int64_t unix_time, LocalTime& out) {
  const double local = UnixTimeToLocal(unix_time);
  // A result of 0 is taken as the conversion having failed.
  if (local == 0) return false;
  const DateTimeFields f = DecodeDateTime(local);
  out = {f.year, f.month, f.day, f.hour, f.minute, f.second};
  return true;
}

}  // namespace os

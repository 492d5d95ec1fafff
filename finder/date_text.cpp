/*
 * Turns a date-time value into calendar fields and then into the date column's text.
 * DecodeDateTime splits the value into whole days and a time-of-day fraction and gets the year,
 * month and day from CivilFromDays. DateTimeText then passes the fields to the platform's
 * FormatCivilDateTime.
 */
#include "finder/date_text.h"

#include <cmath>
#include <cstdint>

namespace finder {

namespace {

// Days since 1899-12-30 to the civil date (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days_since_1899, int& y, int& m, int& d) {
  // Shift to days since 1970-01-01, then the well-known era computation.
  std::int64_t z = days_since_1899 - 25569 + 719468;
  // For negative z this rounds toward minus infinity, so doe stays within 0..146096, the days of
  // one 400-year Gregorian cycle.
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

bool DecodeDateTime(double value, CivilDateTime& out) {
  // 0001-01-01 is -693593, 9999-12-31 is 2958465.
  if (!(value >= -693594.0 && value < 2958466.0)) return false;
  double whole = std::trunc(value);
  // A negative value counts its fraction by magnitude: -1.25 truncates to -1, and 0.25 of a day
  // gives 21600000 ms, that is 06:00.
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * 86400000.0));
  std::int64_t days = static_cast<std::int64_t>(whole);
  // A fraction within half a millisecond of a whole day would round to hour 24, so it is held at
  // 23:59:59.999.
  if (ms >= 86400000) ms = 86399999;
  CivilFromDays(days, out.year, out.month, out.day);
  // The range test admits -693594.0 itself, which lands on year 0 and is rejected here.
  if (out.year < 1 || out.year > 9999) return false;
  out.hour = static_cast<int>(ms / 3600000);
  out.minute = static_cast<int>(ms / 60000 % 60);
  out.second = static_cast<int>(ms / 1000 % 60);
  out.millisecond = static_cast<int>(ms % 1000);
  return true;
}

std::string DateTimeText(double value) {
  CivilDateTime dt;
  if (!DecodeDateTime(value, dt)) return {};
  // Milliseconds are ignored here, so 00:00:00.500 is shown without a time.
  bool with_time = dt.hour != 0 || dt.minute != 0 || dt.second != 0;
  return FormatCivilDateTime(dt, with_time);
}

}  // namespace finder

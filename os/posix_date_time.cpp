/*
 * Builds the program's encoded local date-time values from the system clock or from Unix seconds.
 * Both public functions convert through localtime_r and hand the fields to EncodeDateTime via
 * FromTm.
 */
#include <time.h>

#include "os/date_time.h"

namespace os {
namespace {

double FromTm(const struct tm& t, int millisecond) {
  DateTimeFields f;
  f.year = t.tm_year + 1900;
  f.month = t.tm_mon + 1;
  f.day = t.tm_mday;
  f.hour = t.tm_hour;
  f.minute = t.tm_min;
  // tm_sec can reach 60; clamping keeps the encoded value valid.
  f.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second stays in its minute
  f.millisecond = millisecond;
  return EncodeDateTime(f);
}

}  // namespace

double LocalNow() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  time_t secs = now.tv_sec;
  // A time localtime_r cannot convert yields 0 rather than a partial value.
  if (!localtime_r(&secs, &t)) return 0;
  // Nanoseconds become whole milliseconds by truncation: 123456789 ns gives 123.
  return FromTm(t, static_cast<int>(now.tv_nsec / 1000000));
}

double UnixTimeToLocal(std::int64_t unix_seconds) {
  time_t secs = static_cast<time_t>(unix_seconds);
  struct tm t;
  if (!localtime_r(&secs, &t)) return 0;
  return FromTm(t, 0);
}

}  // namespace os

// Local date-times kept the way the platform's date type keeps them: days
// since 1899-12-30, the fraction being the time of day.
#pragma once

#include <cmath>
#include <cstdint>

namespace os {

struct DateTimeFields {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

double EncodeDateTime(const DateTimeFields& fields);
// The fields of a date-time value, rounded to the millisecond.
DateTimeFields DecodeDateTime(double value);

// The current local date-time.
double LocalNow();
// Midnight of the current local day.
inline double LocalToday() { return std::floor(LocalNow()); }

// Seconds since 1970-01-01 UTC as a local date-time (the time zone's rules
// for that date, daylight saving included); whole seconds.
double UnixTimeToLocal(std::int64_t unix_seconds);

}  // namespace os

// The date column's text: a date-time value (days since 1899-12-30, the
// fraction the time of day) as the system's short date, a blank and the
// system's long time; the time is left out at exactly midnight.
#pragma once

#include <string>

namespace finder {

struct CivilDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// False for values outside the years 1 to 9999 (and for NaN).
bool DecodeDateTime(double value, CivilDateTime& out);

// Formats with the platform's date and time formats (on POSIX hosts the
// Russian ones, "dd.mm.yyyy h:mm:ss"); an undecodable value gives "".
std::string DateTimeText(double value);

// The platform's part: formats a decoded value, with or without the time.
std::string FormatCivilDateTime(const CivilDateTime& dt, bool with_time);

}  // namespace finder

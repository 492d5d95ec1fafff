/*
 * Formats dates and times in fixed patterns, whatever the user's locale, by decoding the encoded
 * value into fields.
 */
#include <cstdio>

#include "os/date_time.h"
#include "os/locale_format.h"

namespace os {

std::string DecimalSeparator() { return ","; }

std::string FormatShortDate(double value) {
  DateTimeFields f = DecodeDateTime(value);
  char buf[32];
  // Day and month are two digits and the year four, separated by dots.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", f.day, f.month, f.year);
  return buf;
}

std::string FormatLongTime(double value) {
  DateTimeFields f = DecodeDateTime(value);
  char buf[32];
  // The hour is not padded while minutes and seconds are: 9, 5, 7 give "9:05:07".
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", f.hour, f.minute, f.second);
  return buf;
}

std::string ShortDatePattern() { return "dd.MM.yyyy"; }
std::string LongTimePattern() { return "H:mm:ss"; }

}  // namespace os

/*
 * Formats the POSIX date column as dd.mm.yyyy, adding h:mm:ss only when a time is wanted; the hour
 * is not padded.
 */
#include <cstdio>

#include "finder/date_text.h"

namespace finder {

std::string FormatCivilDateTime(const CivilDateTime& dt, bool with_time) {
  char buffer[64];
  if (with_time)
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %d:%02d:%02d", dt.day, dt.month, dt.year,
                  dt.hour, dt.minute, dt.second);
  else
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", dt.day, dt.month, dt.year);
  return buffer;
}

}  // namespace finder

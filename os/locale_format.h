// Dates, times and decimal numbers in the user's formats.
//
// On Windows these come from the user's locale (GetLocaleInfo, GetDateFormat,
// GetTimeFormat). The POSIX build has no such setting that matches the
// Windows one, so it always uses the Russian Windows defaults: short date
// "dd.MM.yyyy", long time "H:mm:ss", decimal separator ",".
#pragma once

#include <string>

namespace os {

std::string DecimalSeparator();
// A local date-time (days since 1899-12-30) in the short date format.
std::string FormatShortDate(double value);
// The time of day of a date-time value in the long time format.
std::string FormatLongTime(double value);

// The user's format patterns ("dd.MM.yyyy", "H:mm:ss" and the like).
std::string ShortDatePattern();
std::string LongTimePattern();

// A short date followed by a long time, as the two Format functions write
// them, read back by the patterns' order of fields (the time may be missing).
// False when the text holds no valid date.
bool ParseDateTime(const std::string& text, double& value);

}  // namespace os

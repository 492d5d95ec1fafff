// Conversions between the Win32 time structures and local date-times; only
// the os/win32_* sources include this.
#pragma once

#include <windows.h>

namespace os {

double SystemTimeToDateTime(const SYSTEMTIME& st);
SYSTEMTIME DateTimeToSystemTime(double value);
// A UTC file time as a local date-time, whole seconds.
double FileTimeToLocalDateTime(const FILETIME& utc);

}  // namespace os

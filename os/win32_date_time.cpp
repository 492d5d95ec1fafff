/*
 * Converts between Windows time structures and the program's encoded date-time values. SYSTEMTIME
 * fields map one to one onto DateTimeFields. File times and Unix seconds are first turned into
 * local time by the current zone's rules for that date.
 */
#include <windows.h>

#include "os/date_time.h"
#include "os/win32_time.h"

namespace os {

double SystemTimeToDateTime(const SYSTEMTIME& st) {
  DateTimeFields f;
  f.year = st.wYear;
  f.month = st.wMonth;
  f.day = st.wDay;
  f.hour = st.wHour;
  f.minute = st.wMinute;
  f.second = st.wSecond;
  f.millisecond = st.wMilliseconds;
  return EncodeDateTime(f);
}

SYSTEMTIME DateTimeToSystemTime(double value) {
  DateTimeFields f = DecodeDateTime(value);
  SYSTEMTIME st{};
  // SYSTEMTIME accepts only years 1601 to 30827, so the year is clamped into that range; the other
  // fields are copied unchecked.
  st.wYear = static_cast<WORD>(f.year < 1601 ? 1601 : f.year > 30827 ? 30827 : f.year);
  st.wMonth = static_cast<WORD>(f.month);
  st.wDay = static_cast<WORD>(f.day);
  st.wHour = static_cast<WORD>(f.hour);
  st.wMinute = static_cast<WORD>(f.minute);
  st.wSecond = static_cast<WORD>(f.second);
  st.wMilliseconds = static_cast<WORD>(f.millisecond);
  return st;
}

double FileTimeToLocalDateTime(const FILETIME& utc) {
  SYSTEMTIME system_utc, local;
  // Any conversion failure yields 0, like the POSIX side.
  if (!::FileTimeToSystemTime(&utc, &system_utc)) return 0;
  // The zone's rules for that date, as the POSIX side does with localtime.
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &system_utc, &local)) return 0;
  // Milliseconds are dropped so listed times match the POSIX side, which encodes none.
  local.wMilliseconds = 0;
  return SystemTimeToDateTime(local);
}

double LocalNow() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return SystemTimeToDateTime(st);
}

double UnixTimeToLocal(std::int64_t unix_seconds) {
  // 100-ns intervals since 1601-01-01.
  const std::uint64_t ticks = static_cast<std::uint64_t>(unix_seconds + 11644473600LL) * 10000000ULL;
  FILETIME ft;
  // FILETIME holds the 64-bit tick count as two 32-bit halves.
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return FileTimeToLocalDateTime(ft);
}

}  // namespace os

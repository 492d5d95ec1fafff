/*
 * Reads number, date and time formats from the user's locale through the ANSI locale API, and
 * formats the program's date values with them. Where a locale query returns nothing, each text
 * function falls back to a fixed default.
 */
#include <windows.h>

#include "os/locale_format.h"
#include "os/win32_time.h"

namespace os {

std::string DecimalSeparator() {
  char buf[8] = {};
  // A return of 0 means failure, and 1 means only the terminator came back. Both give the
  // fallback.
  if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) <= 1) return ".";
  return buf;
}

// An empty string means formatting failed.
std::string FormatShortDate(double value) {
  SYSTEMTIME st = DateTimeToSystemTime(value);
  char buf[128] = {};
  if (::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf) == 0)
    return {};
  return buf;
}

std::string FormatLongTime(double value) {
  SYSTEMTIME st = DateTimeToSystemTime(value);
  char buf[128] = {};
  if (::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf) == 0) return {};
  return buf;
}

namespace {

// Same rule as DecimalSeparator: a result of 1 or less returns the fallback text.
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buf[96] = {};
  if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf) <= 1) return fallback;
  return buf;
}

}  // namespace

std::string ShortDatePattern() { return LocaleText(LOCALE_SSHORTDATE, "dd.MM.yyyy"); }
std::string LongTimePattern() { return LocaleText(LOCALE_STIMEFORMAT, "H:mm:ss"); }

}  // namespace os

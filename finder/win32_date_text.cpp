/*
 * Formats a civil date, and optionally its time, with the user's short-date and time formats
 * through the Windows locale calls; a date that cannot be formatted gives an empty string.
 */
#include <windows.h>

#include "finder/date_text.h"

namespace finder {

std::string FormatCivilDateTime(const CivilDateTime& dt, bool with_time) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(dt.year);
  st.wMonth = static_cast<WORD>(dt.month);
  st.wDay = static_cast<WORD>(dt.day);
  st.wHour = static_cast<WORD>(dt.hour);
  st.wMinute = static_cast<WORD>(dt.minute);
  st.wSecond = static_cast<WORD>(dt.second);
  char date[128] = {}, time[128] = {};
  if (!::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date))
    return {};
  std::string text = date;
  // A time that fails to format is left off, and the date alone is returned.
  if (with_time && ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time))
    text += std::string(" ") + time;
  return text;
}

}  // namespace finder

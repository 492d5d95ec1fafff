// Reading back the date-times the locale formats write.
#include <cctype>
#include <string>
#include <vector>

#include "os/date_time.h"
#include "os/locale_format.h"

namespace os {

namespace {

// The order in which the letters of `fields` first appear in `pattern`
// (case-sensitive for the time's "M" of month against "m" of minute).
std::vector<char> FieldOrder(const std::string& pattern, const std::string& fields) {
  // Each field letter is listed once, so "dd.MM.yyyy" gives d, M, y.
  std::vector<char> order;
  for (char c : pattern) {
    // "H" (24-hour) and "h" (12-hour) both count as the hour, so "H:mm:ss" gives h, m, s.
    char field = c == 'H' ? 'h' : c;
    if (fields.find(field) == std::string::npos) continue;
    bool seen = false;
    for (char o : order) seen = seen || o == field;
    if (!seen) order.push_back(field);
  }
  return order;
}

bool DaysInMonthOk(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // 2000 is a leap year (divisible by 400); 1900 is not, so 1900-02-29 fails.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

bool ParseDateTime(const std::string& text, double& value) {
  std::vector<long> numbers;
  bool pm = false, am = false;
  // Runs of digits become numbers and every other character is a separator. "PM" or "AM" anywhere,
  // in any case, sets its flag.
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      long n = 0;
      std::size_t digits = 0;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // At most nine digits are read, so a number stays below 10^9 and fits the int casts.
        if (++digits > 9) return false;
        n = n * 10 + (text[i] - '0');
        ++i;
      }
      numbers.push_back(n);
      continue;
    }
    if ((c == 'P' || c == 'p') && i + 1 < text.size() && (text[i + 1] == 'M' || text[i + 1] == 'm'))
      pm = true;
    if ((c == 'A' || c == 'a') && i + 1 < text.size() && (text[i + 1] == 'M' || text[i + 1] == 'm'))
      am = true;
    ++i;
  }
  std::vector<char> date_order = FieldOrder(ShortDatePattern(), "dMy");
  // A pattern without all three date fields falls back to day, month, year.
  if (date_order.size() != 3) date_order = {'d', 'M', 'y'};
  // The first three numbers must make the date.
  if (numbers.size() < 3) return false;
  DateTimeFields f;
  for (std::size_t k = 0; k < 3; ++k) {
    long n = numbers[k];
    switch (date_order[k]) {
      case 'd': f.day = static_cast<int>(n); break;
      case 'M': f.month = static_cast<int>(n); break;
      // Two-digit years below 50 go to the 2000s and the rest to the 1900s: "05" is 2005, "75" is
      // 1975.
      default: f.year = static_cast<int>(n < 100 ? (n < 50 ? 2000 + n : 1900 + n) : n); break;
    }
  }
  if (f.year < 1 || f.year > 9999 || !DaysInMonthOk(f.year, f.month, f.day)) return false;
  std::vector<char> time_order = FieldOrder(LongTimePattern(), "hms");
  // Without at least an hour and a minute in the pattern, the order falls back to hour, minute,
  // second.
  if (time_order.size() < 2) time_order = {'h', 'm', 's'};
  f.hour = f.minute = f.second = 0;
  // Numbers after the date fill the time fields in pattern order. Missing ones stay 0, so a date
  // alone is midnight; extra numbers are ignored.
  for (std::size_t k = 0; k < time_order.size() && 3 + k < numbers.size(); ++k) {
    int n = static_cast<int>(numbers[3 + k]);
    if (time_order[k] == 'h') f.hour = n;
    else if (time_order[k] == 'm') f.minute = n;
    else f.second = n;
  }
  // 3 PM becomes 15 and 12 PM stays 12.
  if (pm && f.hour < 12) f.hour += 12;
  // 12 AM becomes 0.
  if (am && f.hour == 12) f.hour = 0;
  // Hours above 23 fail, including a 24-hour "13" followed by PM; no value can be negative, since
  // only digits are read.
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return false;
  value = EncodeDateTime(f);
  return true;
}

}  // namespace os

/*
 * Turns six-digit date texts into calendar days and days back into text. calendar_date settles the
 * century through comparable_date before it checks the day, because the length of February depends
 * on the full year. Formatting is done once, in write_iso_date: iso_date_text gives it a buffer,
 * and yymmdd_text cuts its digits out of that result.
 */
#include "wpdb/record_date.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "wpdb/record.h"

namespace wp {

namespace {

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarDate> calendar_date(std::string_view yymmdd) {
  if (yymmdd.size() != 6) return std::nullopt;
  int digits[6];
  for (size_t i = 0; i < 6; ++i) {
    // Any byte but a digit falls outside 0 to 9 here: a space gives -16, an "a" 49.
    digits[i] = static_cast<unsigned char>(yymmdd[i]) - '0';
    if (digits[i] < 0 || digits[i] > 9) return std::nullopt;
  }
  const int yy = digits[0] * 10 + digits[1];
  const int month = digits[2] * 10 + digits[3];
  const int day = digits[4] * 10 + digits[5];
  // The century window decides the century of the six digits read as a number.
  const bool next_century =
      comparable_date(static_cast<HostNumber>(yy * 10000 + month * 100 + day)) >= 1000000;
  // 240312 compares as 1240312 and gives 2024; 991231 stays as it is and gives 1999. 000000 stays
  // 0, and its month is refused below.
  const CalendarDate date{(next_century ? 2000 : 1900) + yy, month, day};
  // The month is tested before the day because days_in_month indexes its table with it.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > days_in_month(date.year, date.month))
    return std::nullopt;
  return date;
}

// Writes exactly kIsoDateLength bytes and no closing NUL. The remainders keep each table index
// below 100, for numbers that are not negative.
void write_iso_date(const CalendarDate& date, char* out) {
  // Two digits at a time from a table: an export writes two days for
  // every record.
  static constexpr std::array<char, 200> kTwoDigits = [] {
    std::array<char, 200> digits{};
    for (int i = 0; i < 100; ++i) {
      digits[2 * i] = static_cast<char>('0' + i / 10);
      digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
  }();
  auto two_digits = [](int value, char* at) {
    std::memcpy(at, &kTwoDigits[2 * static_cast<size_t>(value)], 2);
  };
  two_digits(date.year / 100 % 100, out);
  two_digits(date.year % 100, out + 2);
  out[4] = '-';
  two_digits(date.month % 100, out + 5);
  out[7] = '-';
  two_digits(date.day % 100, out + 8);
}

std::string iso_date_text(const CalendarDate& date) {
  std::string text(kIsoDateLength, '-');
  write_iso_date(date, text.data());
  return text;
}

std::string yymmdd_text(const CalendarDate& date) {
  const std::string iso = iso_date_text(date);
  // From "2024-03-12" this takes "24", "03" and "12". The century is lost, so only years inside
  // the window read back as the same day.
  return iso.substr(2, 2) + iso.substr(5, 2) + iso.substr(8, 2);
}

}  // namespace wp

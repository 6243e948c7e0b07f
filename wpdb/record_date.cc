#include "wpdb/record_date.h"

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
  for (char c : yymmdd)
    if (c < '0' || c > '9') return std::nullopt;
  const double value = century_date(date_number(yymmdd));
  const long whole = static_cast<long>(value);
  CalendarDate date{1900 + static_cast<int>(whole / 10000), static_cast<int>(whole / 100 % 100),
                    static_cast<int>(whole % 100)};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > days_in_month(date.year, date.month))
    return std::nullopt;
  return date;
}

std::string iso_date_text(const CalendarDate& date) {
  // Written digit by digit: an export writes two for every record.
  std::string text = "0000-00-00";
  text[0] = static_cast<char>('0' + date.year / 1000 % 10);
  text[1] = static_cast<char>('0' + date.year / 100 % 10);
  text[2] = static_cast<char>('0' + date.year / 10 % 10);
  text[3] = static_cast<char>('0' + date.year % 10);
  text[5] = static_cast<char>('0' + date.month / 10);
  text[6] = static_cast<char>('0' + date.month % 10);
  text[8] = static_cast<char>('0' + date.day / 10);
  text[9] = static_cast<char>('0' + date.day % 10);
  return text;
}

std::string yymmdd_text(const CalendarDate& date) {
  const std::string iso = iso_date_text(date);
  return iso.substr(2, 2) + iso.substr(5, 2) + iso.substr(8, 2);
}

}  // namespace wp

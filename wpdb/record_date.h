#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

/// A day of the calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

/// The day that a date text YYMMDD stands for: exactly six digits making a
/// day of the calendar, the year under the century window of comparable_date
/// (00 to 79 are 2000 to 2079, 80 to 99 are 1980 to 1999); nothing for any
/// other text.
std::optional<CalendarDate> calendar_date(std::string_view yymmdd);

/// The length of the day as "YYYY-MM-DD".
inline constexpr size_t kIsoDateLength = 10;

/// The day as "YYYY-MM-DD".
std::string iso_date_text(const CalendarDate& date);
/// The same in the kIsoDateLength bytes at `out`.
void write_iso_date(const CalendarDate& date, char* out);

/// The day as the stored date text YYMMDD, for a year from 1980 to 2079.
std::string yymmdd_text(const CalendarDate& date);

}  // namespace wp

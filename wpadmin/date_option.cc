/*
 * Compares the date fields of a record with a given day and reads the current day from the clock.
 * A field that is no day makes each comparison false, and so does the same day: a record is not
 * yet expired on its expiry date.
 */
#include "wpadmin/date_option.h"

#include <cstdlib>
#include <string>

namespace wp::admin {

bool dated_before(const ShownRecord& record, const CalendarDate& day) {
  const std::optional<CalendarDate> date = calendar_date(record.date);
  return date && *date < day;
}

bool dated_after(const ShownRecord& record, const CalendarDate& day) {
  const std::optional<CalendarDate> date = calendar_date(record.date);
  return date && *date > day;
}

bool expired(const ShownRecord& record, const CalendarDate& today) {
  const std::optional<CalendarDate> expiry = calendar_date(record.expiry);
  return expiry && *expiry < today;
}

CalendarDate today(Clock& clock) {
  const std::string text = clock.date_text();  // mm-dd-yyyy
  // Cuts by fixed positions: "06-15-2024" gives year 2024 from position 6, month 6 from 0 and day
  // 15 from 3.
  return {std::atoi(text.substr(6).c_str()),
          std::atoi(text.substr(0, 2).c_str()),
          std::atoi(text.substr(3, 2).c_str())};
}

}  // namespace wp::admin

#pragma once

#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "wpadmin/record_view.h"
#include "wpdb/record_date.h"

namespace wp::admin {

/// A day given on the command line as YYMMDD (years 00 to 79 are 2000 to
/// 2079, 80 to 99 are 1980 to 1999); nothing when it is no day.
inline std::optional<CalendarDate> day_option(std::string_view text) { return calendar_date(text); }

/// True when the record's date is a day before `day`; a record without a
/// date, or with one that is no day, is dated neither before nor after.
bool dated_before(const ShownRecord& record, const CalendarDate& day);
/// True when the record's date is a day after `day`.
bool dated_after(const ShownRecord& record, const CalendarDate& day);
/// True when the record's expiry date is a day before `today`.
bool expired(const ShownRecord& record, const CalendarDate& today);

/// Today, by the clock's date text "mm-dd-yyyy".
CalendarDate today(Clock& clock);

}  // namespace wp::admin

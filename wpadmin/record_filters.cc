/*
 * Turns the options of list into filters and tests records against them. record_filters() fills in
 * the filters whose options were given, and match() skips the empty ones, so without filters every
 * record matches.
 */
#include "wpadmin/record_filters.h"

#include "platform/ascii_case.h"
#include "wpadmin/date_option.h"

namespace wp::admin {

namespace {

bool digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<RecordFilters::ZipRange> zip_range(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view low = text.substr(0, dash), high = text.substr(dash + 1);
  // Equal lengths let the ends be compared as text with the same result as numbers. They also keep
  // a zip such as 94105-1234 from being taken for a range.
  if (!digits(low) || !digits(high) || low.size() != high.size()) return std::nullopt;
  return RecordFilters::ZipRange{std::string(low), std::string(high)};
}

}  // namespace

bool RecordFilters::match(const ShownRecord& record) const {
  if (zips) {
    // Only as many leading characters count as the range has digits: 94015-1234 lies in
    // 94000-94099, while 940 is too short.
    const std::string_view head = record.zip.substr(0, zips->low.size());
    if (head.size() != zips->low.size() || !digits(head) || head < zips->low || head > zips->high)
      return false;
  }
  if (zip && !equal_ignoring_case(record.zip, *zip)) return false;
  if (home && !equal_ignoring_case(record.home_bbs(), *home)) return false;
  if (name && !contains_ignoring_case(record.name, *name)) return false;
  if (location && !contains_ignoring_case(record.location, *location)) return false;
  if (before && !dated_before(record, *before)) return false;
  if (after && !dated_after(record, *after)) return false;
  return true;
}

RecordFilters record_filters(const Arguments& arguments, std::string& error) {
  RecordFilters filters;
  if (std::optional<std::string> zip = arguments.value("--zip")) {
    filters.zips = zip_range(*zip);
    // What is no range is matched as a whole zip, so --zip sets no error.
    if (!filters.zips) filters.zip = zip;
  }
  filters.home = arguments.value("--home");
  filters.name = arguments.value("--name");
  filters.location = arguments.value("--location");
  for (const char* option : {"--before", "--after"}) {
    const std::optional<std::string> value = arguments.value(option);
    if (!value) continue;
    const std::optional<CalendarDate> day = day_option(*value);
    // The filter stays empty after a fault and would hold back no record, so `error` must be
    // looked at before matching.
    if (!day) error = std::string(option) + " takes a day as YYMMDD, not " + *value;
    (std::string_view(option) == "--before" ? filters.before : filters.after) = day;
  }
  return filters;
}

}  // namespace wp::admin

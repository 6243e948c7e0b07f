/*
 * Decides by date whether an incoming record wins and fills its empty name, zip and location from
 * the stored line; call, home, date and expiry come from the incoming record alone.
 */
#include "wpdb/record_merge.h"

#include "wpdb/stored_line.h"

namespace wp {

bool dated_later(std::string_view date_field, HostNumber stored) {
  const double new_date = comparable_date(date_value(date_field));
  if (new_date == 0) return false;  // a record without date never replaces one
  return comparable_date(stored) < new_date;
}

std::optional<RecordFields> merged_fields(const RecordFields& fields, std::string_view stored_line) {
  const KeptFields kept = kept_fields(stored_line);
  RecordFields merged = fields;
  if (merged.name.empty()) merged.name = kept.name;
  if (merged.zip.empty()) merged.zip = kept.zip;
  if (merged.location.empty()) merged.location = kept.location;
  // Checked after the merge, because kept fields can lengthen a record that was short enough.
  if (too_long_for_a_record(merged)) return std::nullopt;
  return merged;
}

}  // namespace wp

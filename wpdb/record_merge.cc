#include "wpdb/record_merge.h"

#include "wpdb/stored_line.h"

namespace wp {

bool dated_later(std::string_view date_field, HostNumber stored) {
  const HostNumber new_date = date_value(date_field);
  if (new_date == 0) return false;  // a record without date never replaces one
  return century_date(stored) < century_date(new_date);
}

std::string merged_record(const RecordFields& fields, std::string_view stored_line) {
  const KeptFields kept = kept_fields(stored_line);
  RecordFields merged = fields;
  if (merged.name.empty()) merged.name = kept.name;
  if (merged.zip.empty()) merged.zip = kept.zip;
  if (merged.location.empty()) merged.location = kept.location;
  return record_text(merged);
}

}  // namespace wp

#pragma once

#include <optional>
#include <string>

#include "wpadmin/arguments.h"
#include "wpadmin/record_view.h"
#include "wpdb/record_date.h"

namespace wp::admin {

/// The filters of list: a record matches when it passes each one given.
struct RecordFilters {
  /// A zip range "94000-94099": two numbers of as many digits.
  struct ZipRange {
    std::string low, high;
  };
  std::optional<ZipRange> zips;
  std::optional<std::string> zip, home, name, location;
  std::optional<CalendarDate> before, after;

  bool match(const ShownRecord& record) const;
};

/// The filters of the options --zip, --home, --name, --location, --before
/// and --after; a fault in a value is put in `error`.
RecordFilters record_filters(const Arguments& arguments, std::string& error);

}  // namespace wp::admin

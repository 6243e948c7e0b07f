#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/number.h"
#include "wpdb/record.h"

namespace wp {

// The rule by which a record takes the place of the stored line of its key.

/// True when a record whose date field text is `date_field` replaces a
/// stored line whose stored date is `stored`: it carries a date, and that
/// date is later as comparable_date compares them. Equal dates keep the
/// stored line.
bool dated_later(std::string_view date_field, HostNumber stored);

/// The fields of the record that replaces the stored line `stored_line` (its
/// text, with or without line end): `fields`, with the name, zip code and
/// location kept from the stored line where `fields` has none. None when
/// the record so made would be too long to be one (too_long_for_a_record):
/// the stored line then stays.
std::optional<RecordFields> merged_fields(const RecordFields& fields, std::string_view stored_line);

}  // namespace wp

#pragma once

#include <string>
#include <string_view>

#include "frame/number.h"
#include "wpdb/record.h"

namespace wp {

// The rule by which a record takes the place of the stored line of its key.

/// True when a record whose date field text is `date_field` replaces a
/// stored line whose stored date is `stored`: it carries a date, and that
/// date is later under the century window. Equal dates keep the stored line.
bool dated_later(std::string_view date_field, HostNumber stored);

/// The record text that replaces the stored line `stored_line` (its text,
/// with or without line end): the record `fields`, with the name, zip code
/// and location kept from the stored line where the record has none.
std::string merged_record(const RecordFields& fields, std::string_view stored_line);

}  // namespace wp

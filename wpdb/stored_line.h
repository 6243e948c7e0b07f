#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/number.h"
#include "wpdb/record.h"

namespace wp {

// The stored line of a bucket text that Store record replaces,
// and what it reads out of that line.

/// Where a stored line stands in a bucket text, as 0-based offsets.
struct StoredLine {
  size_t start = 0;  // where its key was found
  size_t end = 0;    // just after its text: at its CR or LF, or the end of the text
  size_t after = 0;  // just after its line end
};

/// The stored line whose key stands at `start`: it ends at the first
/// CR or LF at or after `start`, an LF directly after that CR belonging to
/// the line end, or at the end of the text.
StoredLine stored_line_at(std::string_view bucket_text, size_t start);

/// The stored date of a line (its text without line end): the seven
/// characters after the first "O~" read as a number; a line without "O~"
/// reads seven characters from its second character on, which gives 0.
HostNumber stored_date(std::string_view line);

/// The field texts of a stored line, as views into the line.
struct StoredFieldViews {
  std::string_view call;  // the record key: the text before the first space
  std::string_view home;
  std::string_view date;
  std::string_view expiry;
  std::string_view name;
  std::string_view zip;
  std::string_view location;
};

/// Every field text of a stored line (its text, with or without line end;
/// only the text before its first LF counts), read as storing reads the
/// fields it keeps: a field is the first of its tags that stands after a
/// space ("XL~Y" is part of a value) beyond the key, "" when there is none.
/// Its text runs from that space up to the next space, for the location to
/// the end of the line; bytes with codes up to 32 are then taken off its end.
StoredFieldViews stored_field_views(std::string_view line);

/// What stored_field_views(line).home gives, with a search for that field
/// alone.
std::string_view home_field(std::string_view line);

/// Every field text of a stored line, as the field texts of a record.
RecordFields stored_fields(std::string_view line);

/// The name, zip code and location field texts kept from a stored line (its
/// text, with or without line end); "" for a field that is not kept.
struct KeptFields {
  std::string name;
  std::string zip;
  std::string location;
};
KeptFields kept_fields(std::string_view line);

}  // namespace wp

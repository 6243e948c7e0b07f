#pragma once

#include <string>
#include <string_view>

#include "wpdb/record.h"

namespace wp {

/// What became of one line of KELDOR.IN.
enum class LineOutcome {
  kIgnored,   // neither a keyword line nor an On line
  kRejected,  // one of the two forms, but a check failed
  kDropped,   // an On line that could not be taken apart
  kAccepted,  // the fields of one WP record
};

/// The outcome and the field texts taken from the line. For a line that was
/// not accepted, the fields hold what was taken before it was given up (the
/// progress field shows that call sign).
struct ParsedLine {
  LineOutcome outcome = LineOutcome::kIgnored;
  RecordFields fields;
};

/// Parses a prepared line: a line of KELDOR.IN with one space appended.
/// A line holding "Expires" is a keyword line, whose fields follow the
/// keywords "QTH ", "On ", "Expires ", "Name " and "Zip "; a keyword that ends
/// the line leaves its field absent. Otherwise a line beginning with "On" is
/// an On line: date at positions 4 to 9, call sign from position 11, then
/// "@ " home BBS and "zip" zip code, name and location. An accepted line has
/// a call sign and a home BBS with a digit each. Letter case is never changed.
ParsedLine parse_update_line(std::string_view line);

/// True when a character from the third one to the last of `field` is a digit.
bool has_digit(std::string_view field);

}  // namespace wp

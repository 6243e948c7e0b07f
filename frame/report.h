#pragma once

#include <string>
#include <string_view>

#include "frame/run.h"

namespace wp {

// The sysop report (KELDOR.OUT, MIRTAS.OUT): a message in the host's import
// format, opened, written and closed by each step that adds to it.

/// Starts the report afresh with its header, unless the keep-report switch
/// keeps the old one.
void start_report(Run& run);

/// Appends `text` (whole lines with their line breaks) to the report.
void append_to_report(Run& run, std::string_view text);

/// Holds the size notice for `record` (a record text, with its line end),
/// refused because its bucket file `bucket_path` is over the limit: two
/// lines that say so, the record and an empty line. The held notices go to
/// the report once they reach 64 KB, and at the end of the run.
void hold_size_notice(Run& run, std::string_view bucket_path, std::string_view record);

/// Appends the held notices to the report in one write, naming the bucket of
/// the first as the last file name meanwhile, as that notice on its own would
/// have; puts the last file name back after. On failure the notices stay
/// held and the last file name names that bucket.
void write_held_notices(Run& run);

/// Deletes the report when it holds less than 120 bytes.
void remove_short_report(Run& run);

/// The header line of a message from `from` to `to`: "SP to < from" or, for
/// the queue files, "SP to $ < from".
std::string message_header(std::string_view to, std::string_view from, bool held);

}  // namespace wp

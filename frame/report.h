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

/// The size notice for a record refused because its bucket file
/// `bucket_path` is over the limit: three lines, the record text ended once more.
std::string size_notice(Program program, std::string_view bucket_path, std::string_view record);

/// Appends the size notice to the report. The last file name is left alone.
void append_size_notice(Run& run, std::string_view bucket_path, std::string_view record);

/// Deletes the report when it holds less than 120 bytes.
void remove_short_report(Run& run);

/// The header line of a message from `from` to `to`: "SP to < from" or, for
/// the queue files, "SP to $ < from".
std::string message_header(std::string_view to, std::string_view from, bool held);

}  // namespace wp

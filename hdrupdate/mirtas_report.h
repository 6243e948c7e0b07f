#pragma once

#include <string>

#include "frame/run.h"

namespace wp {

// Mirtas's end-of-run summaries.

/// The report summary lines, with their line breaks: the range of messages
/// checked (from the start message to `newest_message`, with the clock's
/// date and time), the updated count and calls, the added count, the partial
/// count and the added calls, each only when its count is above 0. Empty
/// when nothing was updated or added.
std::string mirtas_report_summary(Run& run, HostNumber newest_message);

/// The closing status line: the counts of the run in the width of the
/// status line.
std::string mirtas_screen_summary(Run& run);

}  // namespace wp

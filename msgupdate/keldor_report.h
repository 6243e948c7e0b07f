#pragma once

#include <string>

#include "frame/run.h"

namespace wp {

// Keldor's end-of-run summaries.

/// The report summary lines, with their line breaks: the counts of the run
/// in a line of 79 characters, then the updated count and calls and the
/// added count and calls, each only when its count is above 0.
std::string keldor_report_summary(Run& run);

/// The closing status line: the counts of the run in the width of the
/// status line.
std::string keldor_screen_summary(Run& run);

}  // namespace wp

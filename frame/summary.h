#pragma once

#include <string>

#include "frame/run.h"

namespace wp {

// The end-of-run summaries. The mark is byte 251, the square-root sign of
// the host's code page.

inline constexpr char kMark = static_cast<char>(251);

/// Keldor's report summary lines, with their line breaks.
std::string keldor_report_summary(Run& run);

/// A call list as the report prints it: the list, then a line break.
std::string call_list_lines(const CallList& list);

/// The closing status line: exactly 80 characters for keldor, 78 for mirtas.
std::string keldor_screen_summary(Run& run);
std::string mirtas_screen_summary(Run& run);

}  // namespace wp

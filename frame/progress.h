#pragma once

#include <string_view>

#include "frame/config.h"
#include "frame/run.h"
#include "frame/text.h"

namespace wp {

/// The status line of the host's screen, and where on it the progress field
/// starts.
inline constexpr int kStatusRow = 24;
inline constexpr int kProgressColumn = 70;

/// Prints `text` in the progress field; nothing erases what stood there.
inline void print_progress(Run& run, std::string_view text) {
  run.print_at(kStatusRow, kProgressColumn, text);
}

/// The progress field of a program whose progress shows the status text
/// (ProgressStyle::kStatusText): the file type mark and the first 8
/// characters of the status text.
inline void show_status_progress(Run& run) {
  print_progress(run, type_mark(run.config) + left(run.status_text, 8));
}

}  // namespace wp

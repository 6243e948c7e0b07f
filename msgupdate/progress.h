#pragma once

#include "frame/run.h"
#include "frame/text.h"

namespace wp {

/// Writes keldor's progress field: row 24 from column 70, the type mark and
/// the first 8 characters of the status text.
inline void show_progress(Run& run) {
  run.print_at(24, 70, type_mark(run.config) + left(run.status_text, 8));
}

}  // namespace wp

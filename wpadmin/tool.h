#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/disk.h"
#include "wpadmin/output.h"

namespace wp::admin {

/// What a subcommand works with: the host's files, the clock, its two
/// output streams, and whether standard output is a terminal that takes
/// colour.
struct Tool {
  Disk& disk;
  Clock& clock;
  Output& out;
  Output& err;
  bool colour = false;
  /// The file being worked on, which a failure message names.
  std::string file;
};

/// The exit statuses.
inline constexpr int kExitFine = 0;
inline constexpr int kExitFound = 1;  // a call not found, nothing matched, or problems found
inline constexpr int kExitCannotRun = 2;

}  // namespace wp::admin

#pragma once

#include "frame/report.h"
#include "frame/run.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "wpdb/bucket_cache.h"

namespace wp::fuzz {

/// A run of `program` on a disk, a screen and a clock in memory, with the
/// buckets its stores hold.
struct MemoryRun {
  explicit MemoryRun(Program program) : run(program, platform, "") {}

  /// Writes what the stores held, as the end of a run does.
  void write_pending() {
    buckets.write_pending(run);
    write_held_notices(run);
  }

  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"00:00:00", "01-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run;
  BucketCache buckets;
};

}  // namespace wp::fuzz

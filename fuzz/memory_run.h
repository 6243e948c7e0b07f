#pragma once

#include "frame/run.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp::fuzz {

/// A run of `program` on a disk, a screen and a clock in memory.
struct MemoryRun {
  explicit MemoryRun(Program program) : run(program, platform, "") {}

  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"00:00:00", "01-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run;
};

}  // namespace wp::fuzz

#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/disk.h"
#include "platform/screen.h"

namespace wp {

/// What a run needs of the machine: files, the screen and the clock.
struct Platform {
  Disk& disk;
  Screen& screen;
  Clock& clock;
};

}  // namespace wp

#pragma once

#include <memory>
#include <string>

#include "platform/disk.h"

namespace wp {

/// What try_lock_file found.
struct FileLockAttempt {
  std::unique_ptr<FileLock> lock;  // nullptr: another holder has the lock
  bool created = false;            // the file was missing and is made now
};

/// Takes the exclusive advisory lock (flock) of the file at `path`, creating
/// it empty when missing; tries once. A lock file that this user may only
/// read locks as well. Throws RunError with the number of the failure when
/// the file can be neither opened nor made (70 when that is not allowed,
/// 76 when its directory is missing).
FileLockAttempt try_lock_file(const std::string& path);

}  // namespace wp
